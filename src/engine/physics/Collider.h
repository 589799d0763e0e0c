#pragma once
// Base of the box and sphere colliders. A collider belongs to the nearest Rigidbody on its object
// or above it and moves with it; with none it is static, and moving its object moves it. Its
// object's layer filters its triggers and ray hits; contacts use the layer of its rigid body's
// object (a static collider's own).
//
// Trigger callbacks (Component::OnTriggerEnter / OnTriggerExit) reach every component of both
// colliders' objects and, for a collider of a rigid body on another object, of that object too;
// disabled components hear them as well. They are delivered inside the fixed step.

#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    // Offset of the shape's centre in the object's own space.
    [[nodiscard]] const glm::vec3& GetCenter() const { return _center; }
    void SetCenter(const glm::vec3& center);
    // The body this collider moves with, or null when static (or not yet in a physics world).
    [[nodiscard]] Rigidbody* GetAttachedRigidbody() const { return _body; }
    // The simulation's handle; null until the physics world has taken the collider in.
    [[nodiscard]] ColliderHandle GetHandle() const { return _handle; }
    [[nodiscard]] virtual ColliderShape GetShape() const = 0;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    // The shape in world units for the object's lossy scale.
    virtual void DescribeShape(const glm::vec3& lossyScale, glm::vec3& halfExtents, float& radius) const = 0;
    // Subclasses call this after a change of size; it takes effect at once.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    static constexpr std::size_t NOT_PENDING = static_cast<std::size_t>(-1);

    PhysicsWorld* _world = nullptr;
    ColliderHandle _handle;
    Rigidbody* _body = nullptr;
    std::size_t _pendingSlot = NOT_PENDING;
    std::uint64_t _syncStamp = 0;
    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
};

} // namespace engine
