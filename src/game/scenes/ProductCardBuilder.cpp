/*
 * Registers three card templates, each a name with a function that fills an empty root object. The
 * functions share one base for the frame, background, picture and lock, then add their own strip
 * or tag, put their card component on the root and give it pointers to the parts. Presses are
 * bound last, when that component exists. The pictures, prices and counts set here are only
 * starting values, which the component can change through its pointers.
 */
#include "game/scenes/ProductCardBuilder.h"

#include "engine/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/shop/ProductCard.h"
#include "game/views/GameIcons.h"

namespace game {

using namespace ui_building;

namespace {

constexpr glm::vec4 CARD{0.93f, 0.94f, 0.97f, 1.0f};
constexpr glm::vec4 CARD_DISC{0.80f, 0.83f, 0.90f, 1.0f};
constexpr glm::vec4 FRAME_GOLD{1.0f, 0.80f, 0.18f, 1.0f};
constexpr glm::vec4 LOCK_SHADE{0.08f, 0.09f, 0.14f, 0.45f};
constexpr glm::vec4 LOCK{0.97f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 VIDEO_STRIP{0.98f, 0.56f, 0.15f, 1.0f};
constexpr glm::vec4 VIDEO_RED{0.91f, 0.25f, 0.30f, 1.0f};
constexpr glm::vec4 BUY_GREEN{0.30f, 0.76f, 0.36f, 1.0f};
constexpr glm::vec4 COIN_GOLD{1.0f, 0.82f, 0.22f, 1.0f};

constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};

// Carries the shared parts from CardBase to the builder that wires them. The pointers refer to
// objects under the root and own nothing.
struct CardParts {
    engine::Image* picture = nullptr;
    engine::SceneObject* lock = nullptr;
    engine::SceneObject* frame = nullptr;
    engine::Button* button = nullptr;
};

// What every card has: the gold frame behind it (shown when selected), the card with the card's
// button, the ball's picture on a disc and the lock over it.
CardParts CardBase(engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>().SetPinned(TOP, {0.0f, 0.0f}, PRODUCT_CARD_SIZE);
    CardParts parts;
    // Reaches 6 units past the card on each side, 158 x 158 in all. It is made before the
    // background, which covers its middle, so that only a gold rim shows.
    auto& frame = Stretched(root, "SelectedFrame", {-6.0f, -6.0f}, {6.0f, 6.0f});
    Decor(frame, engine::Sprite::MakeRounded(0.2f), FRAME_GOLD);
    frame.SetActive(false);
    parts.frame = &frame;
    auto& card = Stretched(root, "CardBackground");
    card.AddComponent<engine::Image>().sprite = engine::Sprite::MakeRounded(0.18f);
    card.GetComponent<engine::Image>()->SetColor(CARD);
    // The button is on the background while the card component goes on the root, so each builder
    // has to bind the two itself.
    parts.button = &card.AddComponent<engine::Button>();
    auto& disc = Pinned(root, "IconDisc", TOP, {0.0f, -58.0f}, {96.0f, 96.0f});
    FittedDecor(disc, engine::Sprite::Make(engine::SpriteShape::Circle), CARD_DISC);
    parts.picture =
        &FittedDecor(Stretched(disc, "ProductImage", {10.0f, 10.0f}, {-10.0f, -10.0f}), icons::Ball(), WHITE);
    auto& lock = Stretched(root, "Lock");
    // Made after the picture so that the shade lies over it. Unlike the frame it is left active,
    // so a card looks locked until it is switched off.
    Decor(lock, engine::Sprite::MakeRounded(0.18f), LOCK_SHADE);
    FittedDecor(Pinned(lock, "LockIcon", TOP, {0.0f, -58.0f}, {46.0f, 46.0f}),
                engine::Sprite::Make(engine::SpriteShape::Lock), LOCK);
    parts.lock = &lock;
    return parts;
}

// The orange video strip along the card's bottom; its label is the caller's.
engine::SceneObject& VideoStrip(engine::SceneObject& root, engine::Button*& button) {
    // Added to the root after the lock, so it lies over the shade instead of under it. It is 126
    // wide, which leaves 10 at each side, and runs from 6 to 42 above the card's bottom.
    auto& strip = Pinned(root, "AdButton", BOTTOM, {0.0f, 24.0f}, {PRODUCT_CARD_SIZE.x - 20.0f, 36.0f});
    // The function already returns the strip, so the button goes back through the reference
    // parameter. It is set on every call, and the callers use it without a null check.
    button = &RoundedButton(strip, VIDEO_STRIP, 0.5f);
    FittedDecor(Pinned(strip, "AdIcon", {0.0f, 0.5f}, {22.0f, 0.0f}, {24.0f, 24.0f}),
                engine::Sprite::Make(engine::SpriteShape::PlayVideo), VIDEO_RED);
    return strip;
}

void BuildCommonCard(engine::SceneObject& root) {
    const CardParts parts = CardBase(root);
    // The price tag belongs to the lock: an owned ball shows neither.
    auto& tag = Pinned(*parts.lock, "PriceTag", BOTTOM, {0.0f, 24.0f}, {PRODUCT_CARD_SIZE.x - 20.0f, 36.0f});
    Decor(tag, engine::Sprite::MakeRounded(0.5f), BUY_GREEN);
    FittedDecor(Pinned(tag, "PriceTagCoin", {0.0f, 0.5f}, {22.0f, 0.0f}, {24.0f, 24.0f}), icons::Coin(),
                COIN_GOLD);
    // Starts at 38, past the coin, which ends 34 from the tag's left edge.
    auto& price = LineLabel(Stretched(tag, "PriceTagText", {38.0f, 0.0f}, {-8.0f, 0.0f}), "0", 22.0f, WHITE);
    auto& card = root.AddComponent<CommonProductCard>();
    card.priceText = &price;
    card.productImage = parts.picture;
    card.lockImage = parts.lock;
    card.selectedProductFrame = parts.frame;
    // The listener keeps a reference to the component on the root, so the button must not outlive
    // the card.
    parts.button->AddListener([&card] { card.OnClickTheButton(); });
}

void BuildUniqueCard(engine::SceneObject& root, const Translate& translate) {
    const CardParts parts = CardBase(root);
    engine::Button* watch = nullptr;
    auto& strip = VideoStrip(root, watch);
    LineLabel(Stretched(strip, "AdText", {38.0f, 0.0f}, {-8.0f, 0.0f}), translate("shop_watch"), 22.0f,
              WHITE);
    auto& card = root.AddComponent<UniqueProductCard>();
    card.productImage = parts.picture;
    card.lockImage = parts.lock;
    card.selectedProductFrame = parts.frame;
    // The component gets the strip's object, not its button, so switching it off takes the icon,
    // label and press away together.
    card.adButton = &strip;
    parts.button->AddListener([&card] { card.OnClickTheButton(); });
    watch->AddListener([&card] { card.OnClickTheWatchAdButton(); });
}

// Needs no translator, since the strip's label is a count. That label is handed to the component
// as adValues, whereas the unique card's wording stays as built.
void BuildLegendaryCard(engine::SceneObject& root) {
    const CardParts parts = CardBase(root);
    engine::Button* watch = nullptr;
    auto& strip = VideoStrip(root, watch);
    auto& count = LineLabel(Stretched(strip, "AdValues", {38.0f, 0.0f}, {-8.0f, 0.0f}), "0/0", 22.0f, WHITE);
    auto& card = root.AddComponent<LegendaryProductCard>();
    card.productImage = parts.picture;
    card.lockImage = parts.lock;
    card.selectedProductFrame = parts.frame;
    card.adValues = &count;
    card.adButtonGO = &strip;
    parts.button->AddListener([&card] { card.OnClickTheButton(); });
    watch->AddListener([&card] { card.OnClickTheWatchAdButton(); });
}

} // namespace

void RegisterProductCardTemplates(engine::Resources& resources, const ui_building::Translate& translate) {
    // The common path stands for all three, which are registered together, so nothing else should
    // register it alone. After the first call the translator passed in is ignored and the first
    // one stays in use.
    if (resources.FindTemplate(COMMON_PRODUCT_CARD_PATH) != nullptr) {
        return;
    }
    resources.RegisterTemplate(COMMON_PRODUCT_CARD_PATH, {"CommonProductCard", BuildCommonCard});
    // Captures the translator by value, because the template is kept after this call returns and a
    // reference could dangle by then.
    resources.RegisterTemplate(
        UNIQUE_PRODUCT_CARD_PATH,
        {"UniqueProductCard", [translate](engine::SceneObject& root) { BuildUniqueCard(root, translate); }});
    resources.RegisterTemplate(LEGENDARY_PRODUCT_CARD_PATH, {"LegendaryProductCard", BuildLegendaryCard});
}

} // namespace game
