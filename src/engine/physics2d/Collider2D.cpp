/*
 * Lists a collider with the Physics2DWorld while it is enabled, keeping the world found then so
 * that disabling leaves the same one.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/Engine.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

void Collider2D::OnEnable() {
    _world = GetEngine().GetSystem<Physics2DWorld>();
    if (_world != nullptr) {
        _world->Add(*this);
    }
}

void Collider2D::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
        _world = nullptr;
    }
}

} // namespace engine
