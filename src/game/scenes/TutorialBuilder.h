#pragma once
// Builds the tutorial over the game scene's canvas (portrait, laid out for 540 x 960), over every
// view but the home view, which is moved above it so that the settings gear stays bright and usable
// during a tutorial:
//   "TapToDropTutorial"   a darkening overlay ("TapToDropOverlay", the CutOutMask) with a round hole
//                         ("TapToDropHole") fitted around the block, a ring round the hole and the
//                         moving tap icon ("TapIcon", with its three waypoints)
//   "UpgradeMassTutorial", "SpeedTutorial", "IncomeTutorial"
//                         the overlay with a hole over that upgrade's card, a frame round the hole
//                         and a pointer bobbing above the card
//   "TapToDropText", "IncreaseWeightText", "SpeedText", "IncomeText"    each step's line
//   "TemporaryBallCountTextOne", "TemporaryBallCountTextTwo", "TemporaryMassText"
//                         bright copies of the ball counter and the mass display over the overlay
//   "TutorialPlayArea"    the play-area button, over the whole screen
//   "TutorialMassButton", "TutorialSpeedButton", "TutorialIncomeButton"
//                         the tutorial's buttons over the three cards; each presses its card's
//                         upgrade and then moves the tutorial on
// Everything but the root starts hidden; the level flow opens the steps.

namespace engine {
class Camera;
class Container;
class SceneObject;
} // namespace engine

namespace game {

class MarketButtonController;
class Tutorial;
struct GameViewObjects;

// Creates the tutorial under `sceneCanvas` and binds Tutorial in `container`. Texts come from the
// project's term tables when bound.
Tutorial& BuildTutorial(engine::Container& container, engine::SceneObject& sceneCanvas,
                        const GameViewObjects& views, MarketButtonController& market, engine::Camera& camera);

} // namespace game
