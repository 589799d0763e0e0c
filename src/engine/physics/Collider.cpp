/*
 * Setters store a changed value first, then have the physics world re-read the collider; with
 * `_world` null the value is just kept.
 */
#include "engine/physics/Collider.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) {
        return;
    }
    _isTrigger = isTrigger;
    if (_world != nullptr) {
        _world->Retrigger(*this);
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    if (_center == center) {
        return;
    }
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_world != nullptr) {
        _world->Reshape(*this);
    }
}

void Collider::OnEnable() {
    // An engine without a PhysicsWorld is accepted; the collider then takes no part in physics.
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->Add(*this);
    }
}

void Collider::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

} // namespace engine
