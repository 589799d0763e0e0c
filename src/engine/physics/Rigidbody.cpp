/*
 * Settings live in two places: each setter stores its value in a member and, once the handle is
 * set, passes it on to the simulation. Mass, drag and the flags are read back from the members,
 * but velocities come from the simulation, because stepping changes them. Until the handle exists,
 * velocity changes add up in the members. Enabling joins the PhysicsWorld and disabling leaves it
 * through `_world`.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    if (auto* world = GetEngine().GetSystem<PhysicsWorld>()) {
        world->Add(*this);
    }
}

void Rigidbody::OnDisable() {
    if (_world != nullptr) {
        _world->Remove(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    // AddForce divides by the mass, so zero and negative values become 0.0001 here.
    _mass = std::max(mass, 1e-4f);
    if (!_handle.IsNull()) {
        _world->GetSimulation().SetMass(_handle, _mass);
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.0f);
    if (!_handle.IsNull()) {
        _world->GetSimulation().SetDrag(_handle, _drag);
    }
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = std::max(angularDrag, 0.0f);
    if (!_handle.IsNull()) {
        _world->GetSimulation().SetAngularDrag(_handle, _angularDrag);
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (!_handle.IsNull()) {
        _world->GetSimulation().SetUseGravity(_handle, useGravity);
    }
}

void Rigidbody::SetKinematic(bool isKinematic) {
    _isKinematic = isKinematic;
    if (!_handle.IsNull()) {
        _world->GetSimulation().SetKinematic(_handle, isKinematic);
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (!_handle.IsNull()) {
        _world->GetSimulation().SetConstraints(_handle, constraints);
    }
}

glm::vec3 Rigidbody::GetVelocity() const {
    // Once simulated, `_velocity` is just the last value set here; stepping and AddForce leave it
    // behind.
    return _handle.IsNull() ? _velocity : _world->GetSimulation().GetVelocity(_handle);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    if (!_handle.IsNull()) {
        _world->GetSimulation().SetVelocity(_handle, velocity);
    }
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    return _handle.IsNull() ? _angularVelocity : _world->GetSimulation().GetAngularVelocity(_handle);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    _angularVelocity = angularVelocity;
    if (!_handle.IsNull()) {
        _world->GetSimulation().SetAngularVelocity(_handle, angularVelocity);
    }
}

float Rigidbody::FixedDeltaTime() const {
    return GetEngine().GetTime().fixedDeltaTime;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    glm::vec3 change = force;
    switch (mode) {
    case ForceMode::Force:
        // The whole step's push lands at once: 10 N on mass 2 with a step of 0.02 adds 10 / 2 *
        // 0.02 = 0.1. A lasting push needs a call every fixed step.
        change = force / _mass * FixedDeltaTime();
        break;
    case ForceMode::Acceleration:
        change = force * FixedDeltaTime();
        break;
    case ForceMode::Impulse:
        change = force / _mass;
        break;
    case ForceMode::VelocityChange:
        break;
    }
    if (_handle.IsNull()) {
        _velocity += change;
    } else {
        _world->GetSimulation().AddVelocityChange(_handle, change);
    }
}

bool Rigidbody::IsSleeping() const {
    if (_handle.IsNull()) {
        return false;
    }
    // A kinematic body never reports sleeping, even when the simulation does not count it as
    // moving.
    return !_isKinematic && !_world->GetSimulation().IsMoving(_handle);
}

void Rigidbody::WakeUp() {
    if (!_handle.IsNull()) {
        _world->GetSimulation().WakeUp(_handle);
    }
}

} // namespace engine
