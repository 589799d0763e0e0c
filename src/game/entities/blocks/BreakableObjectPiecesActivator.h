#pragma once
// A ball's gathering sphere: a trigger on the ball's child object tagged "activator", whose
// radius follows the ball's mass. Held pieces it sweeps add their rigid bodies to its list.

#include <algorithm>
#include <memory>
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

    // Lists a swept piece once, however often its trigger fires. The piece keeps `gatheredBy`, the
    // mark of the last sphere that listed it, so the common case costs no search and no allocation
    // (a large set sends thousands of these in a ball's fall); only a piece that another ball's
    // sphere listed is looked for in the list.
    void Gather(engine::Rigidbody& body, std::weak_ptr<const int>& gatheredBy) {
        if (SameOwner(gatheredBy, _mark)) {
            return;
        }
        if (!SameOwner(gatheredBy, {}) &&
            std::find(activeRigidbodies.begin(), activeRigidbodies.end(), &body) != activeRigidbodies.end()) {
            gatheredBy = _mark;
            return;
        }
        gatheredBy = _mark;
        activeRigidbodies.push_back(&body);
    }
    // radius = minRadius + radiusMultiplier * mass; a mass of exactly 0 sizes it as 1 does.
    void SetColliderSize(float mass);
    [[nodiscard]] std::vector<engine::Rigidbody*>& GetRigidbodies() { return activeRigidbodies; }
    [[nodiscard]] float GetCollapseRate() const { return static_cast<float>(collapseRate); }

protected:
    void Awake() override;

private:
    static bool SameOwner(const std::weak_ptr<const int>& a, const std::weak_ptr<const int>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    }

    // Compared by owner, never read: a mark outlives nothing it could be mistaken for, as a new
    // sphere's mark is a new control block even at a reused address.
    std::shared_ptr<const int> _mark = std::make_shared<const int>(0);
};

} // namespace game
