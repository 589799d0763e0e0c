#pragma once
// Builds the game scene's screens on its scene canvas (portrait, laid out for 540 x 960):
//   GameView      coins top right with the coin icon ("CoinsText"), the level top centre
//                 ("LevelPanel" with "LevelText"), and in "LevelStates" the collapse bar under the
//                 level ("ProgressBar" with "ProgressText"), the balls left bottom left
//                 ("LeftBallText") and the mass bottom right ("MassText" with the ball icon
//                 "MassIcon" in its frame "MassIconFrame"); the booster panel (empty, hidden) and
//                 the rate-us panel ("RateUsPanel" with "RateUsYesButton" and "RateUsNoButton").
//   HomeView      the settings gear top left ("SettingsButton"), which opens the settings popup.
//   JoystickView  a joystick pad ("JoystickView"), built hidden: nothing in the game steers.
// GameView is bound in the scene's container (the scene registry resolves it). The shop, with its
// button, is built by ShopBuilder, which sets GameView::shopController.
//
// The settings popup is an object template: register it once with RegisterSettingsPopup and put
// {SettingsPopupView::NAME, SETTINGS_POPUP_PATH} in the scene's popup-path table. Its buttons are
// "SoundButton", "MusicButton", "VibrationButton" and "SettingsCloseButton".

#include <string>

namespace engine {
class Container;
class Engine;
class Image;
class SceneObject;
class Slider;
class Text;
} // namespace engine

namespace game {

class GameView;
class HomeView;
class JoystickView;
class MassText;
class RateUsView;

inline constexpr const char* SETTINGS_POPUP_PATH = "Popups/SettingsPopupView";

// What the scene builder wires to components of other parts of the scene.
struct GameViewObjects {
    GameView* gameView = nullptr;
    HomeView* homeView = nullptr;
    JoystickView* joystickView = nullptr;
    RateUsView* rateUs = nullptr;
    MassText* massText = nullptr;
    engine::SceneObject* levelStates = nullptr; // hidden and shown by the level flow
    engine::Text* leftBallText =
        nullptr; // "BallCounter" bottom left: the balls left, for the ball controller
    engine::Slider* progressSlider = nullptr; // for ProgressBar::slider (not interactable)
    engine::Text* progressText = nullptr;     // for ProgressBar::percentage
    engine::Image* massIcon = nullptr;        // for MassCountImageSetter::image
    engine::Image* massIconFrame = nullptr;   // for MassCountImageSetter::frameImage
};

// Creates the three views as children of `sceneCanvas` (the game view first, so it is initialised
// first) and binds GameView in `container`. Texts come from the project's term tables when bound.
GameViewObjects BuildGameViews(engine::Container& container, engine::SceneObject& sceneCanvas);

// Registers the settings popup's template under SETTINGS_POPUP_PATH (again replaces it).
void RegisterSettingsPopup(engine::Engine& engine);

} // namespace game
