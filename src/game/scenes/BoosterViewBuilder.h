#pragma once
// Builds the boosters of the game scene (portrait, laid out for 540 x 960):
//   "ExtraBallButton"  left edge, mid height, in the game view's booster panel: one more ball
//   "FeverButton"      right edge, mid height: the level's balls fall as fever balls
//   "LastChanceBackground" and "LastChancePanel" over the whole scene canvas: the last-chance
//                      offer with its countdown ring ("LastChanceTimer"), the watch button
//                      "LastChanceWatchButton" and "LastChanceNoThanksButton"
// Each button shows the video badge. The booster components sit on "Boosters"; the last-chance
// panel is bound in the scene's container (the scene registry resolves it).

namespace engine {
class Container;
class SceneObject;
} // namespace engine

namespace game {

class ExtraBallInGameController;
class FeverController;
class LastChanceToEarnExtraBallPanel;

struct BoosterObjects {
    ExtraBallInGameController* extraBall = nullptr;
    FeverController* fever = nullptr;
    LastChanceToEarnExtraBallPanel* lastChance = nullptr;
};

// Puts the booster buttons into `boosterPanel` (and shows that panel) and the last-chance panel
// on `sceneCanvas`, above what is already there. Texts come from the project's term tables.
BoosterObjects BuildBoosters(engine::Container& container, engine::SceneObject& sceneCanvas,
                             engine::SceneObject& boosterPanel);

} // namespace game
