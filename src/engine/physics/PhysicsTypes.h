#pragma once
// Plain types shared by the physics simulation and its components: handles, constraint flags,
// descriptions of bodies and colliders, ray hits and trigger events.

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Movement a rigid body may not make, per world axis. The bit values are the usual engine ones so
// that designer data written for them reads the same.
enum class RigidbodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
// True when every bit of `flags` is set in `constraints`.
[[nodiscard]] constexpr bool HasConstraints(RigidbodyConstraints constraints, RigidbodyConstraints flags) {
    return (constraints & flags) == flags;
}

// Names a body or collider of a PhysicsSimulation. A handle of something destroyed stays invalid
// for good: slots are reused with a new generation.
struct BodyHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names anything
    [[nodiscard]] bool IsNull() const { return generation == 0; }
    friend bool operator==(const BodyHandle&, const BodyHandle&) = default;
};

struct ColliderHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    [[nodiscard]] bool IsNull() const { return generation == 0; }
    friend bool operator==(const ColliderHandle&, const ColliderHandle&) = default;
};

enum class ColliderShape { Box, Sphere };

// Every layer; a ray cast with this mask hits everything.
constexpr std::uint32_t ALL_LAYERS_MASK = 0xFFFFFFFFu;
constexpr int LAYER_COUNT = 32;
constexpr float UNLIMITED_DISTANCE = std::numeric_limits<float>::infinity();

struct PhysicsPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What a new rigid body starts with. A body with every movement frozen and not kinematic is held
// in place and costs nothing per step until something frees it.
struct BodyDesc {
    PhysicsPose pose;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f}; // radians per second
    int layer = 0;                   // filters the contacts of the body's solid colliders
    void* userData = nullptr;
};

// A box (half extents) or a sphere (radius), in world units: scale is already applied. `pose` is
// relative to the body when `body` is set, the world pose of a static collider otherwise.
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    PhysicsPose pose;
    bool isTrigger = false;
    int layer = 0; // filters the collider's triggers and ray hits
    BodyHandle body;
    void* userData = nullptr;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderHandle collider;
    void* userData = nullptr; // the collider's
};

// A trigger overlap that began or ended during the last step. `trigger` is a trigger collider;
// `other` is the collider it met (a trigger too when two triggers meet).
struct TriggerEvent {
    ColliderHandle trigger;
    ColliderHandle other;
    bool entered = true;
};

} // namespace engine
