#pragma once
// Rigid-body motion of its object, simulated by the PhysicsWorld: it moves the object's transform
// after each fixed step and carries the colliders on its object and below it (down to the next
// Rigidbody). Values set before the body is in a physics world are kept and applied then.
//
// A body with all movement frozen is held where its transform puts it and costs nothing per step;
// clearing its constraints frees it. See PhysicsSimulation for resting bodies.

#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,          // newtons over the step: velocity += force / mass * dt
    Acceleration,   // velocity += acceleration * dt
    Impulse,        // velocity += impulse / mass
    VelocityChange, // velocity += change, whatever the mass
};

class Rigidbody : public Component {
public:
    [[nodiscard]] float GetMass() const { return _mass; }
    void SetMass(float mass);
    [[nodiscard]] float GetDrag() const { return _drag; }
    void SetDrag(float drag);
    [[nodiscard]] float GetAngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    [[nodiscard]] bool GetUseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    [[nodiscard]] bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic);
    [[nodiscard]] RigidbodyConstraints GetConstraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);

    [[nodiscard]] glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    [[nodiscard]] glm::vec3 GetAngularVelocity() const; // radians per second
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // True while the body rests (or is held) and costs nothing per step.
    [[nodiscard]] bool IsSleeping() const;
    void WakeUp();

    // The simulation's handle; null until the physics world has taken the body in.
    [[nodiscard]] BodyHandle GetHandle() const { return _handle; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    static constexpr std::size_t NOT_PENDING = static_cast<std::size_t>(-1);

    [[nodiscard]] float FixedDeltaTime() const;

    PhysicsWorld* _world = nullptr;
    BodyHandle _handle;
    std::size_t _pendingSlot = NOT_PENDING;
    std::uint64_t _syncStamp = 0;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    glm::vec3 _velocity{0.0f};        // until the body is simulated
    glm::vec3 _angularVelocity{0.0f}; // until the body is simulated
};

} // namespace engine
