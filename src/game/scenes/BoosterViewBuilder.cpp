/*
 * Lays out the booster buttons and the last-chance offer in code and joins them to their
 * controllers. BuildBoosters creates each controller under a "Boosters" object, away from the UI,
 * and gives it pointers to the widgets it drives. The last-chance part needs the extra-ball
 * controller, so that one is made first. The caller gets plain pointers to the three components,
 * and the last-chance one is also bound in the container.
 */
#include "game/scenes/BoosterViewBuilder.h"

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
#include "game/economy/boosters/ExtraBallInGameController.h"
#include "game/economy/boosters/FeverController.h"
#include "game/economy/boosters/LastChanceToEarnExtraBallPanel.h"
#include "game/scenes/UiBuilding.h"
#include "game/views/GameIcons.h"

namespace game {

using namespace ui_building;

namespace {

constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 CARD{0.16f, 0.19f, 0.28f, 1.0f};
constexpr glm::vec4 CARD_TEXT{0.86f, 0.89f, 0.96f, 1.0f};
constexpr glm::vec4 RING_BACK{1.0f, 1.0f, 1.0f, 0.15f};
constexpr glm::vec4 RING_LIGHT{1.0f, 1.0f, 1.0f, 0.45f};
constexpr glm::vec4 PILL{0.05f, 0.07f, 0.12f, 0.55f};
constexpr glm::vec4 PLAY_DARK{0.12f, 0.42f, 0.18f, 1.0f};
constexpr glm::vec4 GOLD{1.0f, 0.80f, 0.20f, 1.0f};
constexpr glm::vec4 EXTRA_GREEN{0.30f, 0.78f, 0.38f, 1.0f};
constexpr glm::vec4 FEVER_ORANGE{1.0f, 0.47f, 0.12f, 1.0f};
constexpr glm::vec4 FEVER_FLAME{1.0f, 0.86f, 0.30f, 1.0f};
constexpr glm::vec4 BADGE{0.93f, 0.27f, 0.33f, 1.0f};
constexpr glm::vec4 NO_GREY{0.42f, 0.46f, 0.56f, 1.0f};

// Anchors are fractions of the parent, with x from left to right and y from bottom to top. A
// negative y offset from TOP therefore goes down into the parent, and a positive one from BOTTOM
// goes up.
constexpr glm::vec2 LEFT{0.0f, 0.5f};
constexpr glm::vec2 RIGHT{1.0f, 0.5f};
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
constexpr glm::vec2 CENTRE{0.5f, 0.5f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};

// The booster buttons stand a little below the middle of the screen, clear of the counters at
// the bottom and of the level's bar at the top, in columns at the sides narrow enough to leave the
// framed set alone.
constexpr glm::vec2 BOOSTER_SIZE{88.0f, 88.0f};
constexpr float BOOSTER_Y = -40.0f;
// Used as it is from the left edge and negated from the right one, so the two columns stay mirror
// images when this number changes.
constexpr float BOOSTER_EDGE = 52.0f;

// The small red screen with a play sign that marks a button paid with a video.
void VideoBadge(engine::SceneObject& button, glm::vec2 position, float size) {
    auto& badge = Pinned(button, "VideoBadge", TOP_RIGHT, position, {size, size});
    FittedDecor(badge, engine::Sprite::Make(engine::SpriteShape::PlayVideo), BADGE);
}

// A round booster button: a coloured disc, the ball, a caption under it and the video badge.
engine::Button& BoosterButton(engine::SceneObject& panel, const char* name, glm::vec2 anchor, float x,
                              glm::vec4 colour, glm::vec4 ballColour, const std::string& caption,
                              const std::string& mark) {
    // Parts are added from back to front: the disc on the button's own object, then ring, ball,
    // mark, caption and badge as children. A part moved earlier in this order would end up behind
    // its neighbours.
    auto& object = Pinned(panel, name, anchor, {x, BOOSTER_Y}, BOOSTER_SIZE);
    auto& disc = object.AddComponent<engine::Image>();
    disc.sprite = engine::Sprite::Make(engine::SpriteShape::Circle);
    disc.SetColor(colour);
    // Keeps the disc round should the button's rectangle ever stop being square.
    disc.preserveAspect = true;
    auto& ring = Pinned(object, "Ring", CENTRE, {0.0f, 0.0f}, BOOSTER_SIZE);
    FittedDecor(ring, engine::Sprite::Make(engine::SpriteShape::Ring), RING_LIGHT);
    auto& ball = Pinned(object, "Ball", CENTRE, {0.0f, 11.0f}, {36.0f, 36.0f});
    FittedDecor(ball, icons::Ball(), ballColour);
    LineLabel(Pinned(object, "Mark", CENTRE, {0.0f, -21.0f}, {80.0f, 24.0f}), mark, 20.0f);
    auto& captionPill = Pinned(object, "CaptionPill", BOTTOM, {0.0f, -16.0f}, {96.0f, 28.0f});
    Decor(captionPill, engine::Sprite::MakeRounded(0.5f), PILL);
    LineLabel(Stretched(captionPill, "Caption"), caption, 17.0f);
    VideoBadge(object, {-8.0f, -8.0f}, 30.0f);
    // The Button goes on the same object as the disc image, so the whole disc is the press area
    // and not just one of the decorations.
    return object.AddComponent<engine::Button>();
}

// Pins a rounded button to the card's bottom edge and leaves it without a caption; the caller adds
// its text or icon under the returned button's object.
engine::Button& WideButton(engine::SceneObject& card, const char* name, glm::vec2 position, glm::vec2 size,
                           glm::vec4 colour) {
    return RoundedButton(Pinned(card, name, BOTTOM, position, size), colour, 0.3f);
}

// Builds the offer as two siblings on the scene canvas, the dimming background first and the panel
// after it, so the card lies over the dim layer. Each has its own active flag, and the component
// gets a pointer to both because hiding one does not hide the other.
void BuildLastChance(engine::SceneObject& sceneCanvas, LastChanceToEarnExtraBallPanel& lastChance,
                     const Translate& translate) {
    // The background takes every press while the offer is open, so no tap reaches the level.
    auto& bg = Stretched(sceneCanvas, "LastChanceBackground");
    bg.AddComponent<engine::Image>().SetColor(DIM);
    bg.SetActive(false);
    lastChance.bg = &bg;

    auto& panel = Stretched(sceneCanvas, "LastChancePanel");
    auto& card = Pinned(panel, "LastChanceCard", CENTRE, {0.0f, 20.0f}, {450.0f, 520.0f});
    auto& cardImage = card.AddComponent<engine::Image>(); // takes presses beside the buttons
    cardImage.sprite = engine::Sprite::MakeRounded(0.1f);
    cardImage.SetColor(CARD);
    LineLabel(Pinned(card, "LastChanceTitle", TOP, {0.0f, -50.0f}, {410.0f, 56.0f}),
              translate("last_chance_title"), 42.0f, GOLD);
    LineLabel(Pinned(card, "LastChanceMessage", TOP, {0.0f, -104.0f}, {410.0f, 40.0f}),
              translate("last_chance_text"), 24.0f, CARD_TEXT);

    // Two rings of the same size lie on each other: a faint one as the track and, as its child,
    // the gold one that shows the time left. As the gold ring empties, the track stays visible
    // beneath it.
    auto& clock = Pinned(card, "LastChanceClock", TOP, {0.0f, -230.0f}, {170.0f, 170.0f});
    FittedDecor(clock, engine::Sprite::Make(engine::SpriteShape::Ring), RING_BACK);
    auto& timerObject = Pinned(clock, "LastChanceTimer", CENTRE, {0.0f, 0.0f}, {170.0f, 170.0f});
    auto& timer = FittedDecor(timerObject, engine::Sprite::Make(engine::SpriteShape::Ring), GOLD);
    timer.type = engine::ImageType::Filled;
    timer.fillMethod = engine::FillMethod::Radial360;
    timer.fillOrigin = engine::FillOrigin::Top;
    // Starts as a full circle. The fill runs from 0 to 1, so 0.25 would leave a quarter of the
    // ring gold.
    timer.SetFillAmount(1.0f);
    lastChance.timer = &timer;
    auto& ball = Pinned(clock, "LastChanceBall", CENTRE, {0.0f, 0.0f}, {104.0f, 104.0f});
    FittedDecor(ball, icons::Ball(), WHITE);
    LineLabel(Pinned(clock, "LastChanceMark", CENTRE, {0.0f, 4.0f}, {96.0f, 50.0f}), "+1", 40.0f, CARD);

    auto& watch = WideButton(card, "LastChanceWatchButton", {0.0f, 120.0f}, {330.0f, 84.0f}, EXTRA_GREEN);
    auto& watchObject = watch.GetSceneObject();
    auto& play = Pinned(watchObject, "LastChanceWatchIcon", LEFT, {48.0f, 0.0f}, {46.0f, 46.0f});
    FittedDecor(play, engine::Sprite::Make(engine::SpriteShape::PlayVideo), PLAY_DARK);
    auto& watchText = Stretched(watchObject, "LastChanceWatchButtonText");
    // Insets the caption by 70 on the left and 16 on the right, which leaves 330 - 70 - 16 = 244
    // units of the button for the text. The left inset keeps it off the play icon, which is
    // centred at 48 and 46 wide.
    watchText.GetComponent<engine::RectTransform>()->SetStretched({70.0f, 0.0f}, {-16.0f, 0.0f});
    LineLabel(watchText, translate("last_chance_watch"), 32.0f);
    lastChance.button = &watch;

    auto& noThanks = WideButton(card, "LastChanceNoThanksButton", {0.0f, 44.0f}, {240.0f, 60.0f}, NO_GREY);
    LineLabel(Stretched(noThanks.GetSceneObject(), "LastChanceNoThanksButtonText"),
              translate("last_chance_no_thanks"), 26.0f);
    // Hidden separately from the panel, so opening the panel does not bring this button up with
    // it; it has to be activated on its own.
    noThanks.GetSceneObject().SetActive(false);
    lastChance.noThanksButton = &noThanks;

    // The component that owns this pointer sits under "Boosters" and not in the panel, so it stays
    // active while the panel is hidden and can open it.
    panel.SetActive(false);
    lastChance.lastChanceToEarnExtraBallPanel = &panel;
}

} // namespace

BoosterObjects BuildBoosters(engine::Container& container, engine::SceneObject& sceneCanvas,
                             engine::SceneObject& boosterPanel) {
    const Translate translate = TranslatorOf(container.Resolve<engine::Localization>());
    BoosterObjects out;
    engine::Scene& scene = sceneCanvas.GetScene();
    // The controllers live outside the canvas, so hiding a panel or a button never deactivates the
    // component behind it.
    auto& boosters = scene.CreateObject("Boosters");

    out.extraBall = &Child(boosters, "ExtraBallBooster").AddComponent<ExtraBallInGameController>();
    out.extraBall->button = &BoosterButton(boosterPanel, "ExtraBallButton", LEFT, BOOSTER_EDGE, EXTRA_GREEN,
                                           WHITE, translate("booster_extra_ball"), "+1");
    out.fever = &Child(boosters, "FeverBooster").AddComponent<FeverController>();
    out.fever->button = &BoosterButton(boosterPanel, "FeverButton", RIGHT, -BOOSTER_EDGE, FEVER_ORANGE,
                                       FEVER_FLAME, translate("booster_fever"), "MAX");
    // Shown only after both buttons stand in the panel and both controllers hold theirs.
    boosterPanel.SetActive(true);

    out.lastChance = &Child(boosters, "LastChanceBooster").AddComponent<LastChanceToEarnExtraBallPanel>();
    // The offer works on the same extra-ball controller as the in-game button, so that controller
    // must already exist here.
    out.lastChance->extraBallInGame = out.extraBall;
    BuildLastChance(sceneCanvas, *out.lastChance, translate);
    container.Bind<LastChanceToEarnExtraBallPanel>().FromInstance(*out.lastChance).AsCached();
    return out;
}

} // namespace game
