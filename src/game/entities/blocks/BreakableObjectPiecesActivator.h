#pragma once
// A ball's gathering sphere: a trigger on the ball's child object tagged "activator", whose
// radius follows the ball's mass. Held pieces it sweeps add their rigid bodies to its list.

#include <vector>

#include "engine/scene/Component.h"
#include "game/data/Setting.h"

namespace engine {
class Rigidbody;
class SphereCollider;
} // namespace engine

namespace game {

class BreakableObjectPiecesActivator : public engine::Component {
public:
    std::vector<engine::Rigidbody*> activeRigidbodies; // gathered pieces, in the order they came
    int collapseRate = 0;
    float minRadius = 0.0f;
    float radiusMultiplier = 0.0f;
    engine::SphereCollider* sphereCollider = nullptr;
    const Setting* setting = nullptr;

    // radius = minRadius + radiusMultiplier * mass; a mass of exactly 0 sizes it as 1 does.
    void SetColliderSize(float mass);
    [[nodiscard]] std::vector<engine::Rigidbody*>& GetRigidbodies() { return activeRigidbodies; }
    [[nodiscard]] float GetCollapseRate() const { return static_cast<float>(collapseRate); }

protected:
    void Awake() override;
};

} // namespace game
