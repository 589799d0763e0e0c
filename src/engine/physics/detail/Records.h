#pragma once
// Bodies and colliders as records: what stands behind a BodyHandle or a ColliderHandle, and how a
// Bullet object tells the filters what it is. Internal to the physics; the operations on them are
// the bodies part of SimulationImpl (Bodies.cpp).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsTypes.h"

namespace engine::physics_detail {

// How a Bullet object takes part in a step; packed into its user index with its layer.
enum class Motion : std::uint8_t {
    Moving,    // a dynamic body the solver moves
    Kinematic, // moved by the game only
    Held,      // a body with all movement frozen, or a static collider
    Resting,   // a dynamic body that has come to rest; static until woken
    Carried,   // a piece moved by its cluster's body; it has no proxy of its own
};

enum class ObjectKind : int { Body = 1, StaticCollider = 2 };

constexpr std::uint32_t NONE = 0xFFFFFFFFu;

inline void CheckLayer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        throw std::invalid_argument("PhysicsSimulation: layer " + std::to_string(layer) +
                                    " is outside 0..31");
    }
}

// A slot's next generation; 0 never names anything.
inline std::uint32_t NextGeneration(std::uint32_t generation) {
    return generation == 0xFFFFFFFFu ? 1u : generation + 1u;
}

// The user index of each Bullet object packs what the filter needs, so that the per-pair test
// touches nothing but the two objects: bits 0-4 the layer, 5-7 the motion, 8 "has a solid shape",
// 9-10 the kind. The second user index is the record's index.
constexpr int PACK_LAYER_BITS = 0x1F;
constexpr int PACK_MOTION_SHIFT = 5;
constexpr int PACK_MOTION_BITS = 0x7;
constexpr int PACK_SOLID_BIT = 1 << 8;
constexpr int PACK_KIND_SHIFT = 9;
// Set by the rest check on a moving body that has barely moved since the step before: a pair of
// such bodies keeps its contacts as they were instead of being tested again.
constexpr int PACK_STILL_BIT = 1 << 12;

inline int LayerOf(const btCollisionObject& object) {
    return object.getUserIndex() & PACK_LAYER_BITS;
}
inline Motion MotionOf(const btCollisionObject& object) {
    return static_cast<Motion>((object.getUserIndex() >> PACK_MOTION_SHIFT) & PACK_MOTION_BITS);
}
inline bool IsSolid(const btCollisionObject& object) {
    return (object.getUserIndex() & PACK_SOLID_BIT) != 0;
}
inline ObjectKind KindOf(const btCollisionObject& object) {
    return static_cast<ObjectKind>((object.getUserIndex() >> PACK_KIND_SHIFT) & 0x3);
}
// Nothing moved it since the contacts were last tested: held, resting, or a moving body marked so.
inline bool StillSinceLastStep(const btCollisionObject& object) {
    const Motion motion = MotionOf(object);
    return motion == Motion::Held || motion == Motion::Resting ||
           (motion == Motion::Moving && (object.getUserIndex() & PACK_STILL_BIT) != 0);
}
inline std::uint32_t RecordOf(const btCollisionObject& object) {
    return static_cast<std::uint32_t>(object.getUserIndex2());
}

struct BodyRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    std::uint64_t sequence = 0;
    std::unique_ptr<btRigidBody> rigidBody;
    std::unique_ptr<btCompoundShape> compound; // when the solid colliders need one
    std::vector<std::uint32_t> colliders;      // attached colliders, solid and trigger
    int solidCount = 0;
    Motion motion = Motion::Held;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    int layer = 0;
    float restTimer = 0.0f;
    bool slow = false;                      // within the rest drift after the last step
    btVector3 restOrigin{0.0f, 0.0f, 0.0f}; // the pose its rest window began at
    btQuaternion restRotation{0.0f, 0.0f, 0.0f, 1.0f};
    btVector3 lastOrigin{0.0f, 0.0f, 0.0f}; // the pose after the step before
    btQuaternion lastRotation{0.0f, 0.0f, 0.0f, 1.0f};
    bool settleDue = false;          // released without a velocity; support is checked at the step
    std::uint32_t movingSlot = NONE; // index in SimulationImpl::moving
    void* userData = nullptr;
    // Clusters: a cluster is a body record of its own (no colliders, no user data) whose box is
    // its members' cell; a member is Carried and keeps its pose relative to the cluster's body.
    bool isCluster = false;
    std::vector<std::uint32_t> members; // a cluster's pieces
    std::uint32_t cluster = NONE;       // a member's cluster
    btTransform inCluster = btTransform::getIdentity();
    bool mayCluster = false; // freed from held or resting since the last step
    bool pairsDue = false;   // set moving, its pairs not offered yet (FormClusters does it)
    // The layers of its solid colliders (a cluster's: its members'), so that a trigger that
    // meets none of them skips the body without looking at each collider.
    std::uint32_t solidLayers = 0;
    // Freed by the game (held, then its constraints cleared), and where it was then.
    bool freed = false;
    glm::vec3 freedFrom{0.0f};
};

struct Overlap {
    std::uint64_t sequence = 0; // the other collider's, so that lists sort in creation order
    ColliderHandle other;
};

struct ColliderRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    std::uint64_t sequence = 0;
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    PhysicsPose pose; // relative to the body, or in the world when static
    bool isTrigger = false;
    int layer = 0;
    std::uint32_t body = NONE;
    void* userData = nullptr;
    std::unique_ptr<btCollisionObject> staticObject; // a static solid collider's own object
    std::vector<Overlap> overlaps;                   // a trigger's, sorted by sequence
    bool triggerDirty = true;                        // a trigger whose overlaps must all be tested again
    std::uint64_t testedStamp = 0;                   // the trigger pass that last tested it
};

} // namespace engine::physics_detail
