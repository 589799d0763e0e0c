/*
 * Builds the interface of the game scene in code: the play view with its counters, the failure
 * notice, the home view, a hidden joystick and the template of the settings popup. BuildGameViews
 * runs the small builders in turn; they create the widgets and leave pointers to them in the
 * GameViewObjects result or in GameView itself. Some of those pointers are then copied from the
 * result into GameView, so each copy has to follow the builder that fills it. Buttons call back
 * into the view or popup component that sits on an object above them. Fixed wording comes from the
 * translator, while numbers start with sample text.
 */
#include "game/scenes/GameViewBuilder.h"

#include <functional>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/scenes/UiBuilding.h"
#include "game/views/GameIcons.h"
#include "game/views/GameView.h"
#include "game/views/HomeView.h"
#include "game/views/Joystick.h"
#include "game/views/JoystickView.h"
#include "game/views/MassText.h"
#include "game/views/popups/RateUsView.h"
#include "game/views/popups/SettingsPopupView.h"

namespace game {

using namespace ui_building;

namespace {

// -- palette
constexpr glm::vec4 PILL{0.05f, 0.07f, 0.12f, 0.45f};
constexpr glm::vec4 NOTICE{0.05f, 0.07f, 0.12f, 0.72f}; // darker, to read over the rubble
constexpr glm::vec4 CAPTION{1.0f, 1.0f, 1.0f, 0.8f};
constexpr glm::vec4 COIN_GOLD{1.0f, 0.80f, 0.20f, 1.0f};
constexpr glm::vec4 BAR_BACK{0.05f, 0.07f, 0.12f, 0.55f};
constexpr glm::vec4 BAR_FILL{0.99f, 0.74f, 0.16f, 1.0f};
constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 CARD{0.16f, 0.19f, 0.28f, 1.0f};
constexpr glm::vec4 CARD_TEXT{0.86f, 0.89f, 0.96f, 1.0f};
constexpr glm::vec4 YES_GREEN{0.30f, 0.78f, 0.38f, 1.0f};
constexpr glm::vec4 NO_GREY{0.42f, 0.46f, 0.56f, 1.0f};
constexpr glm::vec4 SWITCH_BLUE{0.24f, 0.50f, 0.92f, 1.0f};
constexpr glm::vec4 CLOSE_RED{0.90f, 0.32f, 0.30f, 1.0f};

// Anchors are fractions of the parent with y pointing up: (0, 0) is the bottom left corner and (1,
// 1) the top right. Offsets from a top anchor are therefore negative in y to move down into the
// parent, and offsets from a right anchor negative in x.
constexpr glm::vec2 TOP_LEFT{0.0f, 1.0f};
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 TOP_RIGHT{1.0f, 1.0f};
constexpr glm::vec2 CENTRE{0.5f, 0.5f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};

// A view's own object: stretched over the canvas, with a canvas of its own to show and hide.
engine::SceneObject& ViewObject(engine::SceneObject& parent, const char* name) {
    auto& object = Stretched(parent, name);
    object.AddComponent<engine::Canvas>();
    return object;
}

void BuildCoins(engine::SceneObject& view, GameView& gameView) {
    // Taking the position as the pill's centre, half of 178 by 60 leaves 105 - 89 = 16 units to
    // the right edge and 46 - 30 = 16 to the top.
    auto& pill = Pinned(view, "CoinsPanel", TOP_RIGHT, {-105.0f, -46.0f}, {178.0f, 60.0f});
    Decor(pill, engine::Sprite::MakeRounded(0.5f), PILL);
    auto& icon = Pinned(pill, "CoinIcon", {0.0f, 0.5f}, {32.0f, 0.0f}, {46.0f, 46.0f});
    Decor(icon, icons::Coin(), COIN_GOLD).preserveAspect = true;
    // The icon ends at 32 + 23 = 55, so text starting at 62 stays clear of it; 178 - 62 - 16
    // leaves 100 units for the digits.
    auto& text = Stretched(pill, "CoinsText", {62.0f, 0.0f}, {-16.0f, 0.0f});
    auto& label = Label(text, "0", 34.0f);
    // Aligned right and kept on one line, a growing number extends towards the icon and its last
    // digit stays in place.
    label.alignment = engine::TextAlign::Right;
    label.wordWrap = false;
    gameView.SetCoinsText(label);
}

void BuildLevel(engine::SceneObject& view, GameView& gameView, const Translate& translate) {
    // The caption hangs from the top of the panel and the digits stand on its bottom. Of the 96
    // units of height the caption reaches down to 31 and the digits begin at 36, so a taller font
    // box for either would make them meet.
    auto& panel = Pinned(view, "LevelPanel", TOP, {0.0f, -58.0f}, {220.0f, 96.0f});
    Label(Pinned(panel, "LevelCaption", TOP, {0.0f, -16.0f}, {220.0f, 30.0f}), translate("level_caption"),
          22.0f, CAPTION);
    auto& digits = Label(Pinned(panel, "LevelText", BOTTOM, {0.0f, 30.0f}, {220.0f, 60.0f}), "1", 52.0f);
    digits.wordWrap = false;
    gameView.SetLevelText(digits);
    // The scene builder also reads this panel, to pass its rectangle to the preview guard.
    gameView.levelPanel = &panel;
}

// The level's state while it is played: the collapse bar under the level number, the balls left
// bottom left and the mass with the ball's icon bottom right. Only buttons take presses here.
void BuildLevelStates(engine::SceneObject& view, GameViewObjects& out) {
    // One parent for all three groups lets GameView show or hide them together through
    // levelStates.
    auto& states = Stretched(view, "LevelStates");
    out.levelStates = &states;

    auto& bar = Pinned(states, "ProgressBar", TOP, {0.0f, -140.0f}, {360.0f, 30.0f});
    Decor(bar, engine::Sprite::MakeRounded(0.5f), BAR_BACK);
    // The inset of 4 on each side leaves 352 by 22 inside the 360 by 30 bar, so a rim of the
    // background stays visible around a full bar.
    auto& fillArea = Stretched(bar, "ProgressFillArea", {4.0f, 4.0f}, {-4.0f, -4.0f});
    auto& fill = Stretched(fillArea, "ProgressFill");
    Decor(fill, engine::Sprite::MakeRounded(0.5f), BAR_FILL);
    auto& slider = bar.AddComponent<engine::Slider>();
    // The slider shows its value by resizing this rectangle, which is why the fill has an area of
    // its own to be measured against.
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    // The bar is a display: it must not be dragged, and setting its first value must not tell any
    // listener of a change.
    slider.SetInteractable(false);
    slider.SetValueWithoutNotify(0.0f);
    // The percentage is a child of the bar and sits 36 below its centre. From the top of the
    // screen that is 140 + 36 + 17 = 193 at its lower edge, just inside the 200 units that the
    // scene builder reserves above the level.
    auto& percentage =
        Label(Pinned(bar, "ProgressText", CENTRE, {0.0f, -36.0f}, {200.0f, 34.0f}), "%0", 24.0f);
    percentage.wordWrap = false;
    out.progressSlider = &slider;
    out.progressText = &percentage;

    auto& balls = Pinned(states, "BallCounter", {0.0f, 0.0f}, {100.0f, 70.0f}, {160.0f, 64.0f});
    Decor(balls, engine::Sprite::MakeRounded(0.5f), PILL);
    auto& ballIcon = Pinned(balls, "BallCounterIcon", {0.0f, 0.5f}, {34.0f, 0.0f}, {42.0f, 42.0f});
    Decor(ballIcon, icons::Ball(), WHITE).preserveAspect = true;
    // The label has to stay a direct child of the counter's pill, as GamePlayWorld takes the
    // parent of this text to be the counter's panel.
    auto& left = Label(Stretched(balls, "LeftBallText", {62.0f, 0.0f}, {-12.0f, 0.0f}), "x 2", 32.0f);
    left.wordWrap = false;
    out.leftBallText = &left;

    auto& pill = Pinned(states, "MassPanel", {1.0f, 0.0f}, {-130.0f, 70.0f}, {220.0f, 64.0f});
    Decor(pill, engine::Sprite::MakeRounded(0.5f), PILL);
    auto& frame = Pinned(pill, "MassIconFrame", {0.0f, 0.5f}, {34.0f, 0.0f}, {54.0f, 54.0f});
    out.massIconFrame = &Decor(frame, engine::Sprite::Make(engine::SpriteShape::Ring), WHITE);
    out.massIconFrame->preserveAspect = true;
    // Seven units in from each side of the 54 unit ring leaves the icon 40 by 40, so the ring
    // frames it without covering it.
    auto& icon = Stretched(frame, "MassIcon", {7.0f, 7.0f}, {-7.0f, -7.0f});
    out.massIcon = &Decor(icon, icons::Ball(), WHITE);
    out.massIcon->preserveAspect = true;
    auto& label = Label(Stretched(pill, "MassText", {68.0f, 0.0f}, {-14.0f, 0.0f}), "1 lbs", 32.0f);
    label.wordWrap = false;
    // MassText sits on the label's own object and reaches the text through this pointer, so it
    // must be set before the component writes a mass.
    auto& massText = label.GetSceneObject().AddComponent<MassText>();
    massText.text = &label;
    out.massText = &massText;
}

// The failed level's notice, centred over the set and hidden until a failed level shows it.
void BuildFailNotice(engine::SceneObject& sceneCanvas, GameView& gameView, const Translate& translate) {
    // It hangs from the scene canvas and not from the game view, so it is shown and hidden
    // independently of that view.
    auto& view = ViewObject(sceneCanvas, "FailNoticeView");
    auto& pill = Pinned(view, "FailNotice", CENTRE, {0.0f, 120.0f}, {360.0f, 96.0f});
    Decor(pill, engine::Sprite::MakeRounded(0.5f), NOTICE);
    auto& label = Label(Stretched(pill, "FailNoticeText", {16.0f, 0.0f}, {-16.0f, 0.0f}), "", 44.0f);
    label.wordWrap = false;
    view.SetActive(false);
    gameView.failNotice = &view;
    gameView.failNoticeText = &label;
    // The translated wording is kept as a format, and the label stays empty until the notice is
    // filled in.
    gameView.failNoticeFormat = translate("level_failed_collapse");
}

void BuildRateUs(engine::SceneObject& view, GameViewObjects& out, const Translate& translate) {
    auto& panel = Stretched(view, "RateUsPanel");
    panel.AddComponent<engine::Image>().SetColor(DIM); // takes every press while open
    auto& card = Pinned(panel, "RateUsCard", CENTRE, {0.0f, 20.0f}, {450.0f, 350.0f});
    Decor(card, engine::Sprite::MakeRounded(0.12f), CARD);
    // The five stars stand at x -120, -60, 0, 60 and 120. At 50 wide they leave gaps of 10 and are
    // centred on the card.
    for (int i = 0; i < 5; ++i) {
        auto& star = Pinned(card, "RateUsStar", TOP, {-120.0f + 60.0f * static_cast<float>(i), -56.0f},
                            {50.0f, 50.0f});
        Decor(star, engine::Sprite::Make(engine::SpriteShape::Star), COIN_GOLD).preserveAspect = true;
    }
    Label(Pinned(card, "RateUsTitle", TOP, {0.0f, -124.0f}, {410.0f, 50.0f}), translate("rate_us_title"),
          32.0f);
    Label(Pinned(card, "RateUsMessage", TOP, {0.0f, -196.0f}, {390.0f, 90.0f}), translate("rate_us_text"),
          22.0f, CARD_TEXT);
    // The two buttons mirror each other: centres at -102 and 102 with a width of 180 leave 24
    // units between them.
    auto& yes = Pinned(card, "RateUsYesButton", BOTTOM, {-102.0f, 56.0f}, {180.0f, 68.0f});
    auto& yesButton = RoundedButton(yes, YES_GREEN, 0.3f);
    Label(Stretched(yes, "RateUsYesButtonText"), translate("rate_us_yes"), 28.0f);
    auto& no = Pinned(card, "RateUsNoButton", BOTTOM, {102.0f, 56.0f}, {180.0f, 68.0f});
    auto& noButton = RoundedButton(no, NO_GREY, 0.3f);
    Label(Stretched(no, "RateUsNoButtonText"), translate("rate_us_no"), 28.0f);
    auto& rateUs = panel.AddComponent<RateUsView>();
    rateUs.SetYesButton(yesButton);
    rateUs.SetNoButton(noButton);
    // Closed last, once both buttons are wired. The component still exists on the inactive panel,
    // so the pointer given out stays usable.
    panel.SetActive(false);
    out.rateUs = &rateUs;
}

void BuildHome(engine::SceneObject& sceneCanvas, GameViewObjects& out) {
    auto& view = ViewObject(sceneCanvas, "HomeView");
    auto& home = view.AddComponent<HomeView>();
    auto& gear = Pinned(view, "SettingsButton", TOP_LEFT, {46.0f, -46.0f}, {60.0f, 60.0f});
    auto& backdrop = gear.AddComponent<engine::Image>(); // the press area, a dark disc behind the gear
    backdrop.sprite = engine::Sprite::Make(engine::SpriteShape::Circle);
    backdrop.SetColor(PILL);
    backdrop.preserveAspect = true;
    Decor(Stretched(gear, "SettingsGear", {8.0f, 8.0f}, {-8.0f, -8.0f}),
          engine::Sprite::Make(engine::SpriteShape::Gear), WHITE)
        .preserveAspect = true;
    // The listener holds the view by reference. The button's object is a child of the view's
    // object, so the view is there as long as the button can be pressed.
    gear.AddComponent<engine::Button>().AddListener([&home] { home.OnSettingsButtonClicked(); });
    out.homeView = &home;
}

void BuildJoystick(engine::SceneObject& sceneCanvas, GameViewObjects& out) {
    // The joystick sits on the view's own object, as the view expects.
    auto& pad = Pinned(sceneCanvas, "JoystickView", BOTTOM, {0.0f, 220.0f}, {200.0f, 200.0f});
    auto& canvas = pad.AddComponent<engine::Canvas>();
    // The pad must take presses itself for the joystick to be dragged, so raycastTarget is
    // switched on explicitly after Decor has made the image.
    Decor(pad, engine::Sprite::Make(engine::SpriteShape::Circle), {1.0f, 1.0f, 1.0f, 0.2f}).raycastTarget =
        true;
    auto& knob = Pinned(pad, "JoystickHandle", CENTRE, {0.0f, 0.0f}, {84.0f, 84.0f});
    Decor(knob, engine::Sprite::Make(engine::SpriteShape::Circle), {1.0f, 1.0f, 1.0f, 0.6f});
    auto& joystick = pad.AddComponent<Joystick>();
    joystick.handle = knob.GetComponent<engine::RectTransform>();
    out.joystickView = &pad.AddComponent<JoystickView>();
    // Nothing steers in this game: the view stays hidden so its pad never covers a drop.
    canvas.SetEnabled(false);
}

// A switch button of the settings popup; its label is written by the popup.
engine::Text& SwitchButton(engine::SceneObject& panel, const char* name, const char* textName, float y,
                           const std::function<void()>& onClick) {
    // The offset y counts down from the top of the card, and the popup's component receives the
    // returned label to write the switch's state in it.
    auto& object = Pinned(panel, name, TOP, {0.0f, y}, {380.0f, 76.0f});
    RoundedButton(object, SWITCH_BLUE, 0.3f).AddListener(onClick);
    auto& label = Label(Stretched(object, textName, {28.0f, 0.0f}, {-28.0f, 0.0f}), "", 30.0f);
    label.wordWrap = false;
    return label;
}

void BuildSettingsPopup(engine::SceneObject& root, const Translate& translate) {
    root.AddComponent<engine::RectTransform>().SetStretched();
    root.AddComponent<engine::Canvas>();
    // Added before the switches, because their listeners capture it. Each popup built from the
    // template thus answers to its own buttons.
    auto& popup = root.AddComponent<SettingsPopupView>();
    auto& card = Pinned(root, "SettingsCard", CENTRE, {0.0f, 0.0f}, {450.0f, 420.0f});
    card.AddComponent<engine::Image>().sprite = engine::Sprite::MakeRounded(0.1f);
    card.GetComponent<engine::Image>()->SetColor(CARD);
    Label(Pinned(card, "SettingsTitle", TOP, {0.0f, -50.0f}, {300.0f, 56.0f}), translate("settings_title"),
          40.0f);
    // The switches stand 96 apart and are 76 high, which leaves 20 between them. The last one ends
    // at 332 + 38 = 370 of the card's 420; a fourth would need a taller card.
    popup.SetSoundButtonText(SwitchButton(card, "SoundButton", "SoundButtonText", -140.0f,
                                          [&popup] { popup.OnSoundsButtonClicked(); }));
    popup.SetMusicButtonText(SwitchButton(card, "MusicButton", "MusicButtonText", -236.0f,
                                          [&popup] { popup.OnMusicsButtonClicked(); }));
    popup.SetVibrationButtonText(SwitchButton(card, "VibrationButton", "VibrationButtonText", -332.0f,
                                              [&popup] { popup.OnVibrationsButtonClicked(); }));
    // The cross lies 42 - 28 = 14 units from the card's top and right edges, and its left edge
    // stays 5 units clear of the title's box.
    auto& close = Pinned(card, "SettingsCloseButton", TOP_RIGHT, {-42.0f, -42.0f}, {56.0f, 56.0f});
    auto& closeImage = close.AddComponent<engine::Image>();
    closeImage.sprite = engine::Sprite::Make(engine::SpriteShape::Cross);
    closeImage.SetColor(CLOSE_RED);
    closeImage.preserveAspect = true;
    close.AddComponent<engine::Button>().AddListener([&popup] { popup.OnCloseButtonClicked(); });
}

} // namespace

GameViewObjects BuildGameViews(engine::Container& container, engine::SceneObject& sceneCanvas) {
    const Translate translate = TranslatorOf(container.Resolve<engine::Localization>());
    GameViewObjects out;

    auto& view = ViewObject(sceneCanvas, "GameView");
    auto& gameView = view.AddComponent<GameView>();
    out.gameView = &gameView;
    BuildCoins(view, gameView);
    BuildLevel(view, gameView, translate);
    BuildLevelStates(view, out);
    // Copied from the result, so BuildLevelStates has to run first; the same holds for the mass
    // text, and for the rate-us panel further down.
    gameView.levelStates = out.levelStates;
    gameView.MassText = out.massText;
    auto& booster = Stretched(view, "BoosterPanel");
    booster.SetActive(false); // the boosters' buttons come here
    gameView.boosterPanel = &booster;
    // The last child built in the play view, so that its dimming panel covers the widgets made
    // before it.
    BuildRateUs(view, out, translate);
    gameView.rateUs = out.rateUs;

    BuildFailNotice(sceneCanvas, gameView, translate);
    BuildHome(sceneCanvas, out);
    BuildJoystick(sceneCanvas, out);

    // GameView is bound here, while HomeView is left for the caller to bind from the result.
    container.Bind<GameView>().FromInstance(gameView);
    return out;
}

void RegisterSettingsPopup(engine::Engine& engine) {
    // The translator comes from the project's container and not from a scene's, because the
    // template stays registered in the engine's resources after a scene is gone. The lambda keeps
    // its own copy, so it can run after this function has returned.
    const Translate translate = TranslatorOf(engine.GetProjectContainer().Resolve<engine::Localization>());
    engine.GetResources().RegisterTemplate(SETTINGS_POPUP_PATH,
                                           {SettingsPopupView::NAME, [translate](engine::SceneObject& root) {
                                                BuildSettingsPopup(root, translate);
                                            }});
}

} // namespace game
