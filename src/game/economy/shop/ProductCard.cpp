/*
 * Fills shop cards from their entries and forwards taps, by product id, to the tab set on the
 * card. SetData stores the id that later taps send, draws the picture and then adjusts the lock
 * and video button. Much of that is switching parts off, so a card relies on its template for
 * their starting state. Scene parts and the tab may be null, in which case the step is skipped.
 */
#include "game/economy/shop/ProductCard.h"

#include <string>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/DebugLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/shop/FallObjectShopData.h"
#include "game/economy/shop/Tab.h"

namespace game {

namespace {

constexpr glm::vec4 SILHOUETTE{0.0f, 0.0f, 0.0f, 1.0f}; // a unique ball not yet owned

// Tolerates null so that a template may leave out optional parts such as the lock or the frame.
void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace

// -- ProductCard ----------------------------------------------------------------------------------

void ProductCard::DestroyCard() {
    // Removes the card's whole scene object, not just this component.
    GetEngine().Destroy(GetSceneObject());
}

// Touches this card alone; whoever moves the selection must also take the frame off the card that
// had it.
void ProductCard::EnableSelectedProductFrame() {
    SetActive(selectedProductFrame, true);
}

void ProductCard::DisableSelectedProductFrame() {
    SetActive(selectedProductFrame, false);
}

void ProductCard::ShowPicture(const engine::SpriteRef& sprite, const glm::vec4& tint) {
    if (productImage != nullptr) {
        productImage->SetSprite(sprite);
        productImage->SetColor(tint);
    }
}

// -- CommonProductCard ----------------------------------------------------------------------------

void CommonProductCard::SetData(const CommonFallObjectShopData& entry) {
    ProductId = entry.id;
    ShowPicture(entry.sprite, entry.iconColour);
    if (priceText != nullptr) {
        priceText->SetText(std::to_string(entry.price));
    }
    // The lock is only ever hidden here, never shown again, so a card refilled with a ball not
    // owned would stay without one.
    if (entry.HasFallObject) {
        SetActive(lockImage, false);
    }
}

void CommonProductCard::OnClickTheButton() {
    if (_commonTab != nullptr) {
        _commonTab->OnClickTheButton(ProductId);
    }
}

// -- UniqueProductCard ----------------------------------------------------------------------------

void UniqueProductCard::Inject(engine::Injector& in) {
    _log = in.TryResolve<engine::DebugLog>();
}

void UniqueProductCard::SetData(const UniqueFallObjectShopData& entry) {
    ProductId = entry.id;
    if (!entry.HasFallObject) {
        ShowPicture(entry.sprite, SILHOUETTE);
        // Leaving here keeps the lock and video button as the template set them.
        return;
    }
    ShowPicture(entry.sprite, entry.iconColour);
    SetActive(lockImage, false);
    // The card's template shows the video button, so that a ball not owned can be unlocked with
    // one; once its video is counted there is nothing left to watch for.
    if (entry.NumberOfAdsWatched <= 0) {
        if (_log != nullptr) {
            _log->Write(std::to_string(entry.NumberOfAdsWatched));
        }
        // Ownership does not imply a counted video: an owned ball with a count of 0 still gets the
        // button.
        SetActive(adButton, true);
    } else {
        SetActive(adButton, false);
    }
}

void UniqueProductCard::OnClickTheButton() {
    if (_uniqueTab != nullptr) {
        _uniqueTab->OnClickTheButton(ProductId);
    }
}

void UniqueProductCard::OnClickTheWatchAdButton() {
    // The card neither starts a video nor counts one; it just names the ball whose button was
    // pressed.
    if (_uniqueTab != nullptr) {
        _uniqueTab->OnClickTheWatchAdButton(ProductId);
    }
}

// -- LegendaryProductCard -------------------------------------------------------------------------

void LegendaryProductCard::SetData(const LegendaryFallObjectShopData& entry) {
    ProductId = entry.id;
    ShowPicture(entry.sprite, entry.iconColour);
    if (adValues != nullptr) {
        // Two videos watched out of five reads "2/5".
        adValues->SetText(std::to_string(entry.NumberOfAdsWatched) + "/" +
                          std::to_string(entry.numberOfAdsToWatch));
    }
    // Ownership decides, not the count: a label reading "5/5" keeps its lock and video button
    // until HasFallObject is set.
    if (entry.HasFallObject) {
        SetActive(lockImage, false);
        SetActive(adButtonGO, false);
    }
}

void LegendaryProductCard::OnClickTheButton() {
    // Locked and owned cards send the same tap, so the receiver has to check ownership.
    if (_legendaryTab != nullptr) {
        _legendaryTab->OnClickTheButton(ProductId);
    }
}

void LegendaryProductCard::OnClickTheWatchAdButton() {
    if (_legendaryTab != nullptr) {
        _legendaryTab->OnClickTheWatchAdButton(ProductId);
    }
}

} // namespace game
