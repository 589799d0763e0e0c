/*
 * Builds the three upgrade cards with one shared routine and connects them to a single controller.
 * The controller is created and bound first, then the tap area and the cards are laid out, and at
 * the end the pointers gathered from each card are copied into the controller's fields and each
 * card's press is routed to one of its methods. Nothing checks that a card's parts land in the
 * fields meant for that card, so the copying has to keep them in step. The video strips, badges
 * and dimmed overlays start hidden, and nothing here shows them again.
 */
#include "game/scenes/MarketBuilder.h"

#include <functional>
#include <string>

#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiBuilding.h"
#include "game/views/GameIcons.h"
#include "game/views/MarketButton.h"
#include "game/views/MarketButtonController.h"
#include "game/views/popups/AdPrizeController.h"

namespace game {

using namespace ui_building;

namespace {

constexpr glm::vec4 CARD{0.98f, 0.97f, 0.94f, 1.0f};
constexpr glm::vec4 CARD_NAME{0.36f, 0.38f, 0.46f, 1.0f};
constexpr glm::vec4 CARD_LEVEL{0.13f, 0.15f, 0.22f, 1.0f};
constexpr glm::vec4 STRIP_COIN{0.30f, 0.74f, 0.36f, 1.0f};
constexpr glm::vec4 STRIP_AD{0.98f, 0.58f, 0.16f, 1.0f};
constexpr glm::vec4 VIDEO_RED{0.91f, 0.25f, 0.30f, 1.0f};
constexpr glm::vec4 COIN_GOLD{1.0f, 0.82f, 0.22f, 1.0f};
constexpr glm::vec4 DIM{0.10f, 0.11f, 0.16f, 0.55f};
constexpr glm::vec4 BADGE{0.24f, 0.62f, 0.95f, 1.0f};
constexpr glm::vec4 HINT{1.0f, 1.0f, 1.0f, 0.95f};
constexpr glm::vec4 HINT_PILL{0.05f, 0.07f, 0.12f, 0.45f};

// Anchors are fractions of the parent with y going up, so an offset from TOP needs a negative y to
// move down into the parent.
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};

// Compact, so that the framed set has the screen's middle to itself.
constexpr glm::vec2 CARD_SIZE{156.0f, 160.0f};
// Leaves 10 units between cards 156 wide. The row spans 2 * 166 + 156 = 488 of the 540 units,
// which keeps 26 free at either side.
constexpr float CARD_SPACING = 166.0f; // centre to centre
constexpr float CARD_Y = 194.0f;       // above the balls and mass row at the bottom
constexpr float STRIP_HEIGHT = 46.0f;

// What differs from card to card; all other measures are shared. The strings are bare pointers, so
// they have to outlive the BuildCard call, as literals do.
struct CardLayout {
    const char* buttonName; // the press's name for tools
    const char* prefix;     // of the card's parts
    const char* nameTerm;
    engine::SpriteRef icon;
    glm::vec4 iconColour;
    float x;
};

// The parts of a finished card that BuildMarket still has to wire up. It owns nothing: the objects
// belong to the market's tree.
struct Card {
    engine::SceneObject* button;
    engine::SceneObject* overlay;
    engine::Text* level;
    engine::Text* price;
    MarketButton* marketButton;
};

// The price strip: the coin icon and the price, centred together.
engine::Text& CoinStrip(engine::SceneObject& strip, const std::string& prefix) {
    Decor(strip, engine::Sprite::MakeRounded(0.5f), STRIP_COIN);
    auto& coin = Pinned(strip, prefix + "CoinIcon", {0.0f, 0.5f}, {30.0f, 0.0f}, {30.0f, 30.0f});
    FittedDecor(coin, icons::Coin(), COIN_GOLD);
    // The coin covers 15 to 45 from the strip's left edge, so the price starts at 48 to stay clear
    // of it. The text set here only stands until the controller writes to it through the returned
    // reference.
    auto& price =
        LineLabel(Stretched(strip, prefix + "PriceText", {48.0f, 0.0f}, {-10.0f, 0.0f}), "100", 28.0f, WHITE);
    price.alignment = engine::TextAlign::Center;
    return price;
}

// Uses the same measures as the coin strip, so that the two can replace each other in one place.
// Its label is not handed back, so the text is the translation found at build time.
void AdStrip(engine::SceneObject& strip, const std::string& prefix, const Translate& translate) {
    Decor(strip, engine::Sprite::MakeRounded(0.5f), STRIP_AD);
    auto& play = Pinned(strip, prefix + "AdIcon", {0.0f, 0.5f}, {30.0f, 0.0f}, {30.0f, 30.0f});
    FittedDecor(play, engine::Sprite::Make(engine::SpriteShape::PlayVideo), VIDEO_RED);
    LineLabel(Stretched(strip, prefix + "AdText", {48.0f, 0.0f}, {-10.0f, 0.0f}), translate("market_free"),
              26.0f, WHITE);
}

// Children are added from back to front, since later siblings are drawn over earlier ones. Moving
// the overlay up would leave the parts added after it undimmed.
Card BuildCard(engine::SceneObject& market, const CardLayout& layout, const Translate& translate) {
    const std::string prefix = layout.prefix;
    auto& card = Pinned(market, layout.buttonName, BOTTOM, {layout.x, CARD_Y}, CARD_SIZE);
    auto& background = card.AddComponent<engine::Image>();
    background.sprite = engine::Sprite::MakeRounded(0.16f);
    background.SetColor(CARD);
    // Gets no listener here; BuildMarket adds it, because only there is it known which controller
    // method belongs to the card.
    card.AddComponent<engine::Button>();

    auto& disc = Pinned(card, prefix + "IconDisc", TOP, {0.0f, -30.0f}, {46.0f, 46.0f});
    FittedDecor(disc, engine::Sprite::Make(engine::SpriteShape::Circle), layout.iconColour);
    FittedDecor(Stretched(disc, prefix + "Icon", {9.0f, 9.0f}, {-9.0f, -9.0f}), layout.icon, WHITE);
    LineLabel(Pinned(card, prefix + "NameText", TOP, {0.0f, -66.0f}, {146.0f, 22.0f}),
              translate(layout.nameTerm), 18.0f, CARD_NAME);
    auto& level = LineLabel(Pinned(card, prefix + "LevelText", TOP, {0.0f, -90.0f}, {146.0f, 28.0f}), "1",
                            26.0f, CARD_LEVEL);

    const glm::vec2 stripSize{CARD_SIZE.x - 16.0f, STRIP_HEIGHT};
    // The centre at 8 + 23 = 31 puts the strip from 8 to 54 above the card's bottom. The level
    // text ends 56 above it, so a taller strip would run into the text.
    auto& coinArea = Pinned(card, prefix + "CoinArea", BOTTOM, {0.0f, 8.0f + STRIP_HEIGHT * 0.5f}, stripSize);
    auto& price = CoinStrip(coinArea, prefix);
    auto& adArea = Pinned(card, prefix + "AdArea", BOTTOM, {0.0f, 8.0f + STRIP_HEIGHT * 0.5f}, stripSize);
    AdStrip(adArea, prefix, translate);
    // Both strips occupy the same spot, so only one may be active at a time; a new card starts
    // with its price.
    adArea.SetActive(false);

    // Shown once the card's video has paid: the upgrade was had for free in this level.
    auto& badge = Pinned(card, prefix + "VideoUsed", TOP_RIGHT, {-16.0f, -16.0f}, {30.0f, 30.0f});
    FittedDecor(badge, engine::Sprite::Make(engine::SpriteShape::Circle), BADGE);
    FittedDecor(Stretched(badge, prefix + "VideoUsedCheck", {6.0f, 6.0f}, {-6.0f, -6.0f}),
                engine::Sprite::Make(engine::SpriteShape::Check), WHITE);
    badge.SetActive(false);

    // The dimmed look of a card the player cannot afford; it lets the press through, which then
    // does nothing.
    auto& overlay = Stretched(card, prefix + "Dimmed");
    // Uses the card's own corner rounding, so that the shade does not stick out at the corners.
    Decor(overlay, engine::Sprite::MakeRounded(0.16f), DIM);
    overlay.SetActive(false);

    auto& prize = card.AddComponent<AdPrizeController>();
    auto& marketButton = card.AddComponent<MarketButton>();
    marketButton.coinArea = &coinArea;
    marketButton.adArea = &adArea;
    // Despite the field's name this is the round check badge. The dimmed overlay goes to the
    // controller instead.
    marketButton.transparentLayer = &badge;
    marketButton.adPrize = &prize;
    return {&card, &overlay, &level, &price, &marketButton};
}

} // namespace

MarketButtonController& BuildMarket(engine::Container& container, engine::SceneObject& gameViewObject) {
    const Translate translate = TranslatorOf(container.Resolve<engine::Localization>());

    auto& market = Stretched(gameViewObject, "Market");
    auto& controller = market.AddComponent<MarketButtonController>();
    // The container is given the component that already sits on the market object, so whoever
    // resolves it gets this one and no second controller is made.
    container.Bind<MarketButtonController>().FromInstance(controller).AsCached();

    // Fills the whole market and is made before the cards, which therefore lie over it and come
    // first for presses that fall on them.
    auto& outside = Stretched(market, "TapArea");
    // Just above the cards, clear of the framed set, on a dark pill so that it reads over the sky
    // and the floor alike.
    auto& hint =
        Pinned(outside, "TapToPlay", BOTTOM, {0.0f, CARD_Y + CARD_SIZE.y * 0.5f + 30.0f}, {280.0f, 52.0f});
    // The cards' top is at 194 + 80 = 274. The pill is centred 30 above that, at 304, and is 52
    // high, so it begins at 278, only 4 units over the cards.
    Decor(hint, engine::Sprite::MakeRounded(0.5f), HINT_PILL);
    FittedDecor(Pinned(hint, "TapToPlayHand", {0.0f, 0.5f}, {40.0f, 0.0f}, {40.0f, 40.0f}),
                engine::Sprite::Make(engine::SpriteShape::Hand), HINT);
    LineLabel(Stretched(hint, "TapToPlayText", {62.0f, 0.0f}, {-18.0f, 0.0f}), translate("tap_to_play"),
              28.0f, HINT);
    controller.outSideButton = &outside;
    controller.tapToPlayTextObject = &hint;

    const Card mass = BuildCard(market,
                                {"UpgradeMassButton",
                                 "Mass",
                                 "market_mass",
                                 icons::Ball(),
                                 {0.45f, 0.40f, 0.86f, 1.0f},
                                 -CARD_SPACING},
                                translate);
    const Card speed = BuildCard(market,
                                 {"SpeedButton",
                                  "Speed",
                                  "market_speed",
                                  engine::Sprite::Make(engine::SpriteShape::Arrow),
                                  {0.20f, 0.64f, 0.90f, 1.0f},
                                  0.0f},
                                 translate);
    const Card income = BuildCard(
        market,
        {"IncomeButton", "Income", "market_income", icons::Coin(), {0.96f, 0.66f, 0.18f, 1.0f}, CARD_SPACING},
        translate);

    // From here on each card's pointers are spread over the controller's fields, one kind of part
    // at a time. A new card needs an entry in every group as well as a listener.
    controller.upgradeMassButton = mass.button;
    controller.speedButton = speed.button;
    controller.incomeButton = income.button;
    controller.transparentUpgradeMassButton = mass.overlay;
    controller.transparentSpeedButton = speed.overlay;
    controller.transparentIncomeButton = income.overlay;
    controller.textMass = mass.level;
    controller.textSpeed = speed.level;
    controller.textIncome = income.level;
    controller.textButtonMass = mass.price;
    controller.textButtonSpeed = speed.price;
    controller.textButtonIncome = income.price;
    // The fields with a doubled n take the MarketButton components, while the similar names above
    // take the card objects.
    controller.massButtonn = mass.marketButton;
    controller.speedButtonn = speed.marketButton;
    controller.incomeButtonn = income.marketButton;

    // The listeners do not look at the overlay or the price; whether a press buys anything is left
    // to the controller's methods. They hold the controller by reference, which works because it
    // sits on the market object above the buttons.
    mass.button->GetComponent<engine::Button>()->AddListener(
        [&controller] { controller.UpgradeMassButtonPressed(); });
    speed.button->GetComponent<engine::Button>()->AddListener([&controller] { controller.SpeedPressed(); });
    income.button->GetComponent<engine::Button>()->AddListener([&controller] { controller.IncomePressed(); });
    return controller;
}

} // namespace game
