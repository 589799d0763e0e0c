#pragma once
// The balls of the level: how many are left, the mass and speed of the next one, the counter on
// screen ("x " and the number), and the 4-second wait after the last ball (or a full collapse)
// that ends in the finish check.

#include "engine/scene/Component.h"

namespace engine {
class Container;
struct ObjectTemplate;
class Text;
} // namespace engine

namespace game {

class FallObject;
class FinishController;

class FallObjectController : public engine::Component {
public:
    static constexpr const char* PUNCH = "punchLeftBall"; // id of the counter's punch tween
    static constexpr float FINISH_WAIT = 4.0f;            // seconds from the last ball to the check

    engine::Text* leftBallText = nullptr; // its parent object is the counter's panel
    bool useFeverMode = false;

    void Inject(engine::Injector& in) override;

    void UseFeverMode() { useFeverMode = true; }
    void SetMass(float mass) { _mass = mass; }
    void SetSpeed(float speed) { _speed = speed; }
    // One more ball: the panel shows, another finish check is allowed, the counter punches.
    void IncreaseBallCountObject();
    // Drops a ball made from `fallTemplate` above world point (x, z), unless no ball is left; the
    // last ball starts the finish wait. Returns the ball, or null when none was dropped.
    FallObject* TriggerFalling(float x, float z, const engine::ObjectTemplate& fallTemplate);
    // Starts a 4-second wait; the first wait to end runs the finish check, once per added ball.
    void TriggerFinish();

    [[nodiscard]] float GetBallCount() const { return _ballCount; }
    [[nodiscard]] float GetMass() const { return _mass; }
    [[nodiscard]] float GetSpeed() const { return _speed; }

private:
    void SetBallMass(FallObject& fallObject);
    void PunchBallCountText();
    void WriteBallCount();

    FinishController* _finishController = nullptr;
    engine::Container* _container = nullptr;
    bool _justOnce = true;
    float _ballCount = 1.0f;
    float _mass = 0.0f;
    float _speed = 0.0f;
    float _differenceBetweenMass = 1.0f;
};

} // namespace game
