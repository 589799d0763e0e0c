#pragma once
// A plain player for tests, benchmarks and balance runs, put into each game scene by whoever runs
// it. When a ball is ready it taps the screen point of the remaining block nearest the screen
// centre (the held piece whose projection is closest to the centre), through the engine's input
// like a finger. Once the level has ended it hands one report to its listener, in the frame the
// level ended (before the scene reloads).

#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace game {

class GameSceneMediator;
class LevelLoaderSystem;
class FallObjectController;
class GameScene;

struct AutoPlayReport {
    std::int32_t level = 0; // the level number shown
    std::int32_t entry = 0; // its table entry
    bool won = false;
    std::int32_t collapse = 0;
    std::int32_t coinsEarned = 0;
    std::int32_t coinsTotal = 0; // the stored balance after the level's coins
    int ballsDropped = 0;
    int piecesFreed = 0;
    double simSeconds = 0.0; // frame time from the scene's first frame to the level's end
};

class AutoPlayer : public engine::Component {
public:
    static constexpr float FIRST_TAP_DELAY = 0.5f; // seconds after the level's first frame
    static constexpr float BALL_INTERVAL = 1.5f;   // seconds from a drop to the next tap
    static constexpr float RETRY_INTERVAL = 0.25f; // after a tap that dropped nothing

    std::function<void(const AutoPlayReport&)> onLevelEnd;

    // The point the player would tap now: the projection of the held piece nearest the screen
    // centre, or the centre itself when no piece is held.
    [[nodiscard]] static glm::vec2 ChooseTapPoint(const GameScene& scene);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    [[nodiscard]] bool IsBallReady(double now) const;
    [[nodiscard]] int CountFreedPieces() const;

    GameScene* _scene = nullptr;
    GameSceneMediator* _mediator = nullptr;
    LevelLoaderSystem* _levelLoader = nullptr;
    double _startTime = 0.0;
    double _lastDropTime = -1.0;
    double _lastTapTime = -1.0;
    float _lastBallCount = 0.0f;
    int _ballsDropped = 0;
    bool _reported = false;
};

} // namespace game
