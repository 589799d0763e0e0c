#pragma once
// What the autoplay player does with the boosters. Taking offers, it asks for the extra ball when
// its balls have run out short of the finish (once the last ball has had time to land) and takes
// the last-chance ball; declining, it waits out the last-chance countdown and presses "no
// thanks". The fever ball is left alone either way, so that runs with and without videos differ
// only by the balls the videos add.

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace game {

class AutoPlayer;
class ExtraBallInGameController;
class GameScene;
class LastChanceToEarnExtraBallPanel;

class AutoPlayBoosters {
public:
    static constexpr const char* EXTRA_BALL_BOOSTER = "ExtraBallBooster";
    static constexpr const char* EXTRA_BALL_BUTTON = "ExtraBallButton";
    static constexpr const char* LAST_CHANCE_BOOSTER = "LastChanceBooster";
    static constexpr const char* LAST_CHANCE_PANEL = "LastChancePanel";
    static constexpr const char* LAST_CHANCE_WATCH = "LastChanceWatchButton";
    static constexpr const char* LAST_CHANCE_NO_THANKS = "LastChanceNoThanksButton";

    // Finds the boosters of the scene (a scene without them gives a policy that does nothing).
    explicit AutoPlayBoosters(engine::Scene& scene);

    // One frame of the policy; true when it used the frame (a tap, or the offer panel is open),
    // so the player drops nothing then.
    bool Update(AutoPlayer& player, GameScene& scene, double now);

private:
    void CountRewards(AutoPlayer& player);

    ExtraBallInGameController* _extraBall = nullptr;
    LastChanceToEarnExtraBallPanel* _lastChance = nullptr;
    engine::SceneObject* _extraBallButton = nullptr;
    engine::SceneObject* _lastChancePanel = nullptr;
    engine::SceneObject* _watchButton = nullptr;
    engine::SceneObject* _noThanksButton = nullptr;
    bool _extraBallAsked = false;
    bool _extraBallCounted = false;
    bool _lastChanceAsked = false;
    bool _lastChanceCounted = false;
};

} // namespace game
