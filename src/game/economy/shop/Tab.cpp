/*
 * Builds a tab's cards from a list of shop entries, lays them out in a grid and passes taps on to
 * the shop controller. For each entry a tab copies its template, gives the card the data and
 * itself, names it and adds it to Cards, whose size places the next card. A tap comes back through
 * the tab with the ball's id, and the controller answers through the tab's frame, price and offer
 * methods.
 */
#include "game/economy/shop/Tab.h"

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/shop/ProductCard.h"
#include "game/economy/shop/ShopController.h"

namespace game {

namespace {

// A card's button is named after its ball ("ProductCard2", its video button
// "ProductCard2AdButton", the card's own object "ProductCard2Slot"), so that tools and the command
// line can press them.
void NameCard(ProductCard& card, engine::SceneObject* videoButton) {
    // The id is taken from the card, so SetData must have run before.
    const std::string name = "ProductCard" + std::to_string(card.GetProductId());
    card.GetSceneObject().SetName(name + "Slot");
    if (auto* button = card.GetSceneObject().GetComponentInChildren<engine::Button>(true)) {
        button->GetSceneObject().SetName(name);
    }
    if (videoButton != nullptr) {
        videoButton->SetName(name + "AdButton");
    }
}

template <class Card> Card& CardOf(engine::SceneObject& object) {
    Card* card = object.GetComponent<Card>();
    if (card == nullptr) {
        throw std::logic_error("shop card template '" + object.GetName() + "' makes no card component");
    }
    return *card;
}

// Called once per card inside the listing loops, so a tab with an empty list needs no template.
const engine::ObjectTemplate& Need(const engine::ObjectTemplate* cardTemplate,
                                   const engine::SceneObject& tab) {
    if (cardTemplate == nullptr) {
        throw std::logic_error("shop tab '" + tab.GetName() + "' has no card template");
    }
    return *cardTemplate;
}

} // namespace

// -- Tab --------------------------------------------------------------------------------------

void Tab::EnableShowcase() {
    // Closes all the tabs, this one included, so it must come before the lines that show this
    // page.
    if (shopController != nullptr) {
        shopController->DisableAllTabs();
    }
    if (showcase != nullptr) {
        showcase->SetActive(true);
    }
    if (headerSelected != nullptr) {
        headerSelected->SetActive(true);
    }
}

void Tab::DisableShowcase() {
    if (showcase != nullptr) {
        showcase->SetActive(false);
    }
    if (headerSelected != nullptr) {
        headerSelected->SetActive(false);
    }
    // Runs even if the page was hidden already, so each DisableAllTabs also resets the common
    // tab's offer.
    OnDisableShowCase();
}

bool Tab::IsShowcaseShown() const {
    return showcase != nullptr && showcase->IsActiveSelf();
}

void Tab::DestroyAllCards() {
    // Each pointer leaves the list right after its card is destroyed, and the list ends up empty,
    // so the next card made starts at index 0.
    while (!Cards.empty()) {
        // Hidden at once so that a listing in the same frame never shows both sets.
        Cards.front()->GetSceneObject().SetActive(false);
        Cards.front()->DestroyCard();
        Cards.erase(Cards.begin());
    }
}

// Frames the first card with the id and does nothing when there is none. Other frames stay on, so
// the controller clears them beforehand.
void Tab::EnableSelectedProductFrame(std::int32_t productId) {
    for (ProductCard* card : Cards) {
        if (card->GetProductId() == productId) {
            card->EnableSelectedProductFrame();
            return;
        }
    }
}

void Tab::DisableSelectedProductFrame() {
    for (ProductCard* card : Cards) {
        card->DisableSelectedProductFrame();
    }
}

// The place follows from the number of cards held, so a caller must add each card to Cards before
// making the next, or both land in one cell. With 3 columns, index 4 gives column 1 and row 1.
// `columns` is a divisor and must not be 0.
engine::SceneObject& Tab::MakeCard(const engine::ObjectTemplate& cardTemplate) {
    const int index = static_cast<int>(Cards.size());
    const int column = index % columns;
    const int row = index / columns;
    // Through the scene's container when there is one, so that the cards are injected (the log).
    engine::Container* container = GetSceneObject().GetScene().GetContainer();
    auto& object = container != nullptr ? container->InstantiateTemplate(cardTemplate, contentParent)
                                        : GetEngine().Instantiate(cardTemplate, contentParent);
    // Spacing uses the scaled size, while SetPinned gets the unscaled one, because the local scale
    // set afterwards applies to it.
    const glm::vec2 shown = cardSize * cardScale;
    // Centres the row on 0: with 3 columns, a shown width of 100 and a gap of 10, the columns sit
    // at -110, 0 and 110.
    const float x =
        (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * (shown.x + cardGap.x);
    // Rows run downwards from the top edge: with a shown height of 100 and a gap of 10, row 0 is
    // at -50 and row 1 at -160.
    const float y = -(static_cast<float>(row) * (shown.y + cardGap.y) + shown.y * 0.5f);
    object.GetComponent<engine::RectTransform>()->SetPinned({0.5f, 1.0f}, {x, y}, cardSize);
    object.GetTransform().SetLocalScale(glm::vec3(cardScale, cardScale, 1.0f));
    return object;
}

// -- CommonTab --------------------------------------------------------------------------------

void CommonTab::ListProducts(const std::vector<CommonFallObjectShopData>& list) {
    // Adds to the cards already held, so the controller calls DestroyAllCards before it lists
    // again.
    for (const CommonFallObjectShopData& entry : list) {
        auto& card = CardOf<CommonProductCard>(MakeCard(Need(commonProductCard, GetSceneObject())));
        card.SetData(entry);
        card.SetTab(*this);
        NameCard(card, nullptr);
        Cards.push_back(&card);
    }
}

void CommonTab::OnClickTheButton(std::int32_t productId) {
    // Remembered for the unlock button, whose handler gets no id and buys this ball.
    _selectedProductId = productId;
    if (shopController != nullptr) {
        shopController->OnClickCommonProductButton(productId);
    }
}

// Puts the offer back to its state without a selection, so the price of an earlier tap is not
// still there when the tab is shown again.
void CommonTab::OnDisableShowCase() {
    DisableButtonUnlockButton();
    ShowOffer(true);
    if (priceText != nullptr) {
        priceText->SetText(NO_PRICE);
    }
}

void CommonTab::EnableButtonUnlockButton() {
    if (button != nullptr) {
        button->SetInteractable(true);
    }
}

void CommonTab::DisableButtonUnlockButton() {
    if (button != nullptr) {
        button->SetInteractable(false);
    }
}

// Brings the offer back if the last ball tapped was in use. Whether the button can be pressed is
// set separately.
void CommonTab::SetPriceToUnlockButton(std::int32_t price) {
    ShowOffer(true);
    if (priceText != nullptr) {
        priceText->SetText(std::to_string(price));
    }
}

void CommonTab::ShowInUse() {
    DisableButtonUnlockButton();
    ShowOffer(false);
}

// The offer and the in-use mark are opposites, so one call switches both, and either may be
// missing.
void CommonTab::ShowOffer(bool shown) {
    if (offer != nullptr) {
        offer->SetActive(shown);
    }
    if (inUse != nullptr) {
        inUse->SetActive(!shown);
    }
}

void CommonTab::OnClickToUnlockButton() {
    if (shopController != nullptr) {
        shopController->OnClickCommonProductUnlockButton(_selectedProductId);
    }
}

// -- UniqueTab --------------------------------------------------------------------------------

void UniqueTab::ListProducts(const std::vector<UniqueFallObjectShopData>& list) {
    for (const UniqueFallObjectShopData& entry : list) {
        auto& card = CardOf<UniqueProductCard>(MakeCard(Need(uniqueProductCard, GetSceneObject())));
        card.SetData(entry);
        card.SetTab(*this);
        NameCard(card, card.adButton);
        Cards.push_back(&card);
    }
}

// Keeps no id, unlike the common tab, as both kinds of tap on this tab bring their own.
void UniqueTab::OnClickTheButton(std::int32_t productId) {
    if (shopController != nullptr) {
        shopController->OnClickUniqueProductButton(productId);
    }
}

void UniqueTab::OnClickTheWatchAdButton(std::int32_t productId) {
    if (shopController != nullptr) {
        shopController->OnClickUniqueProductWatchAdButton(productId);
    }
}

// -- LegendaryTab -----------------------------------------------------------------------------

void LegendaryTab::ListProducts(const std::vector<LegendaryFallObjectShopData>& list) {
    for (const LegendaryFallObjectShopData& entry : list) {
        auto& card = CardOf<LegendaryProductCard>(MakeCard(Need(legendaryProductCard, GetSceneObject())));
        card.SetData(entry);
        card.SetTab(*this);
        NameCard(card, card.adButtonGO);
        Cards.push_back(&card);
    }
}

void LegendaryTab::OnClickTheButton(std::int32_t productId) {
    if (shopController != nullptr) {
        shopController->OnClickLegendaryProductButton(productId);
    }
}

// The controller may list again before this returns, which destroys the card whose button was
// pressed, so that card must not be used afterwards.
void LegendaryTab::OnClickTheWatchAdButton(std::int32_t productId) {
    if (shopController != nullptr) {
        shopController->OnClickLegendaryProductWatchAdButton(productId);
    }
}

} // namespace game
