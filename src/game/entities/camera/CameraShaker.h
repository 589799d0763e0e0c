#pragma once
// The camera shake of a ball's first contact, in proportion to the share of the level's pieces
// the ball had gathered, capped at the tuning's maxForce. One per game scene; balls reach it by
// injection.

#include "engine/scene/Component.h"
#include "game/data/Setting.h"

namespace game {

class BreakableObjectController;
class ShakeCamera;

class CameraShaker : public engine::Component {
public:
    float shakeTime = 0.0f; // copied from the setting on creation
    float maxForce = 0.0f;  // copied from the setting on creation
    const Setting* setting = nullptr;
    game::ShakeCamera* shakeCamera = nullptr;

    void SetBreakableObjectController(BreakableObjectController* controller) {
        _breakableObjectController = controller;
    }
    // force = maxForce / 100 x (activePart / total pieces x 50), capped at maxForce, for shakeTime.
    void ShakeCamera(float activePart);
    // The intensity ShakeCamera gives for `activePart` gathered pieces of `totalPiece`.
    [[nodiscard]] static float Force(float maxForce, float activePart, int totalPiece);

protected:
    void Awake() override;

private:
    BreakableObjectController* _breakableObjectController = nullptr;
    bool _shake = true;
};

} // namespace game
