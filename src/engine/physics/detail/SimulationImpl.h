#pragma once
// Inside of PhysicsSimulation: the records behind the handles and the Bullet world they live in.
// Included only by the physics' own .cpp files.
//
// How objects live in Bullet:
// - every body and every static solid collider owns one Bullet collision object with a broadphase
//   proxy, so that contacts, ray casts and trigger queries find it; a still body without a solid
//   shape meets nothing and gets its proxy with its first solid collider (or when it starts to move);
// - still objects' proxies live in the broadphase's fixed tree from the start, and stay there when
//   the game moves or reshapes them. New ones wait until something reads the tree (a step, a ray,
//   a query, a change to a proxy) and then join together: a level's block of thousands of pieces
//   is built into one balanced subtree instead of being inserted piece by piece;
// - only moving and kinematic bodies are listed in the dynamics world's arrays and so cost time in
//   a step. Held bodies (all movement frozen), resting bodies and static colliders are plain static
//   objects of the broadphase, which the step never walks;
// - the broadphase asks FilterPair about every pair it finds, and the dispatcher asks again every
//   step, so a change of layer, matrix or state takes effect at the next step;
// - a still object pairs only with moving ones, so while few bodies move (and none is kinematic)
//   it joins or moves without the broadphase's search and is offered the moving bodies instead:
//   a block of thousands of held pieces then builds without meeting its own neighbours;
// - triggers are not Bullet objects: each step every trigger queries the broadphase and tests its
//   candidates exactly.

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/ShapeMath.h"

namespace engine::physics_detail {

// How a Bullet object takes part in a step; packed into its user index with its layer.
enum class Motion : std::uint8_t {
    Moving,    // a dynamic body the solver moves
    Kinematic, // moved by the game only
    Held,      // a body with all movement frozen, or a static collider
    Resting,   // a dynamic body that has come to rest; static until woken
    Carried,   // a piece moved by its cluster's body (Clusters.cpp); no Bullet object of its own
};

enum class ObjectKind : int { Body = 1, StaticCollider = 2 };

constexpr std::uint32_t NONE = 0xFFFFFFFFu;

// The user index of each Bullet object packs what the filter needs, so that the per-pair test
// touches nothing but the two objects: bits 0-4 the layer, 5-7 the motion, 8 "has a solid shape",
// 9-10 the kind. The second user index is the record's index.
constexpr int PACK_LAYER_BITS = 0x1F;
constexpr int PACK_MOTION_SHIFT = 5;
constexpr int PACK_MOTION_BITS = 0x7;
constexpr int PACK_SOLID_BIT = 1 << 8;
constexpr int PACK_KIND_SHIFT = 9;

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
    return static_cast<ObjectKind>(object.getUserIndex() >> PACK_KIND_SHIFT);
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

class SimulationImpl;

// The dynamics world, with ways to list and unlist a body whose broadphase proxy stays where it is.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void Enlist(btRigidBody& body, bool simulated);
    void Delist(btRigidBody& body);
};

// Removes every pair the filter refuses while it dispatches the rest.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, const SimulationImpl& simulation)
        : btCollisionDispatcher(configuration), _simulation(&simulation) {}
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& dispatchInfo,
                                   btDispatcher* dispatcher) override;

private:
    const SimulationImpl* _simulation;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const SimulationImpl& simulation) : _simulation(&simulation) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const SimulationImpl* _simulation;
};

class SimulationImpl {
public:
    SimulationImpl(PhysicsSettings settings, LayerCollisionMatrix matrix);
    ~SimulationImpl();
    SimulationImpl(const SimulationImpl&) = delete;
    SimulationImpl& operator=(const SimulationImpl&) = delete;

    // -- records
    BodyRecord& Body(BodyHandle handle);             // throws for a stale handle
    const BodyRecord& Body(BodyHandle handle) const; // throws for a stale handle
    ColliderRecord& Collider(ColliderHandle handle);
    const ColliderRecord& Collider(ColliderHandle handle) const;
    [[nodiscard]] BodyHandle HandleOfBody(std::uint32_t index) const {
        return {index, bodies[index].generation};
    }
    [[nodiscard]] ColliderHandle HandleOfCollider(std::uint32_t index) const {
        return {index, colliders[index].generation};
    }

    // -- Bullet objects
    [[nodiscard]] bool FilterPair(const btCollisionObject& a, const btCollisionObject& b) const;
    void Pack(btCollisionObject& object, Motion motion, int layer, bool solid) const;
    void PackBody(BodyRecord& body) const;
    btCollisionShape* SharedShape(ColliderShape shape, const glm::vec3& halfExtents, float radius);
    void AddProxy(btCollisionObject& object);
    // Puts the still proxies made since the last call into the fixed tree and offers them their
    // pairs. Everything that reads the broadphase's trees or a proxy's leaf calls it first.
    void FlushFixedProxies() {
        if (!pendingFixed.empty()) {
            InsertPendingFixed();
        }
    }
    void InsertPendingFixed();
    [[nodiscard]] bool NeedsProxy(const BodyRecord& body) const;
    // Gives the body its proxy when it needs one and has none; true when it did (and so offered the
    // new proxy its pairs).
    bool EnsureProxy(BodyRecord& body);
    void RemoveProxy(btCollisionObject& object);
    // Takes the proxy out of the broadphase without looking for its pairs, which the caller has
    // removed already (a search of every pair per proxy is what makes removals dear).
    void RemoveProxyWithoutPairs(btCollisionObject& object);
    void UpdateProxyBounds(btCollisionObject& object);
    // Offers the broadphase every pair of `object` again (after a change the filter may now accept).
    void Recollide(btCollisionObject& object);
    // True when `object` is still and so few bodies move that its pairs are found faster by
    // offering it the moving bodies than by querying the broadphase's trees.
    [[nodiscard]] bool PairsWithFewMoving(const btCollisionObject& object) const;
    // Offers the pair of `object` with every moving body whose bounds meet its own.
    void OfferMovingPairs(btCollisionObject& object);
    void RebuildBodyShape(BodyRecord& body);
    // Moves one child of a compound body shape in place; false when the body has no compound.
    bool MoveCompoundChild(BodyRecord& body, std::uint32_t colliderIndex);
    void ApplyMassAndFactors(BodyRecord& body);
    void CreateStaticObject(ColliderRecord& collider);

    // -- records of bodies: a free slot (or a new one) holding a fresh, still and shapeless body
    std::uint32_t AllocateBodyRecord();

    // -- state changes of bodies
    void SetMotion(std::uint32_t bodyIndex, Motion motion);
    [[nodiscard]] Motion MotionFor(const BodyRecord& body) const; // Moving, Kinematic or Held
    // Lets a body go from a still state with no velocity: it rests where it is if held up.
    void Release(std::uint32_t bodyIndex);
    // Moves what Release left resting but unsupported; called at the start of a step.
    void SettleReleased();
    [[nodiscard]] bool IsSupported(std::uint32_t bodyIndex) const;
    // The thin box just under `object`'s bottom that its support must reach into.
    void SupportSlab(const btCollisionObject& object, btVector3& low, btVector3& high) const;
    void WakeRestingAbove(std::uint32_t bodyIndex);
    [[nodiscard]] glm::vec3 Up() const;
    // Tells still triggers to look at a still object that the game changed.
    void NoteStillChange(const btCollisionObject& object);

    // -- placement
    [[nodiscard]] PhysicsPose BodyPose(const BodyRecord& body) const;
    [[nodiscard]] PhysicsPose ColliderWorldPose(const ColliderRecord& collider) const;
    [[nodiscard]] WorldShape ColliderWorldShape(const ColliderRecord& collider) const;

    // -- step parts
    // Wakes, before a step, the resting bodies that a moving or kinematic body is about to run
    // into fast enough, so that the step finds all their contacts and moves them.
    void WakeApproached(float deltaTime);
    void UpdateRest(float deltaTime);
    void UpdateTriggers();
    // True when nothing but the game can move the collider (static, or on a held or resting body).
    [[nodiscard]] bool IsStill(const ColliderRecord& collider) const;
    void MarkTriggersDirty(BodyRecord& body);

    // -- clusters (Clusters.cpp)
    // Pieces that started to move in the same step and fill an aligned cell of 2x2x2 of their
    // block (same box, rotation, mass and layer, still on their block's grid) move as one box body;
    // a cell they fill only in part is split into the fewest full boxes (2x2x1, 2x1x1), and a piece
    // left over moves alone. Called in the step, after the wakes and before the solver.
    void FormClusters();
    // Gives every member its own body again, where the cluster put it and with the velocity of
    // its point of the cluster, resting if the cluster rested. Members never cluster again.
    void DissolveCluster(std::uint32_t clusterIndex);
    // Before the game changes a carried piece in a way its cluster cannot follow.
    void LeaveCluster(const BodyRecord& body) {
        if (body.cluster != NONE) {
            DissolveCluster(body.cluster);
        }
    }
    // The member goes for good; what is left of a cluster falls apart (kept during bulk removal,
    // when everything goes).
    void DropFromCluster(std::uint32_t bodyIndex);
    // A cluster's drag, angular drag and gravity: the mean of its members' (they weigh the same).
    void UpdateClusterFactors(std::uint32_t clusterIndex);
    // Takes the cluster's record out of the world (its members have left it).
    void FreeCluster(std::uint32_t clusterIndex);
    // The body whose motion moves `body`: its cluster's when carried, its own otherwise.
    [[nodiscard]] const BodyRecord& Mover(const BodyRecord& body) const {
        return body.cluster != NONE ? bodies[body.cluster] : body;
    }
    // Calls `visit(colliderIndex)` for every solid collider the Bullet object stands for (a
    // cluster stands for its members' colliders).
    template <class Visit>
    void ForEachSolidCollider(const btCollisionObject& object, const Visit& visit) const;

    PhysicsSettings settings;
    LayerCollisionMatrix matrix;
    float contactThreshold = 0.02f;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<FilteringDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<PairFilter> pairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> world;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::map<std::tuple<int, float, float, float>, std::unique_ptr<btCollisionShape>> shapes;

    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::uint32_t> triggers; // trigger colliders in creation order
    std::vector<std::uint32_t> moving;   // bodies in Motion::Moving
    std::vector<BodyHandle> settling;    // released bodies whose support is still to be checked
    std::vector<BodyHandle> freshMoving; // bodies that started to move since the last step
    int clusterCount = 0;
    int carriedCount = 0;
    bool dissolving = false; // members leaving a cluster do not count as freshly moving
    struct StillChange {
        ObjectKind kind = ObjectKind::Body;
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };
    std::vector<StillChange> changedStill; // since the last trigger pass
    std::uint64_t nextSequence = 1;
    int kinematicCount = 0;
    int restingCount = 0;
    int heldCount = 0;
    bool recollideAll = false;
    std::uint64_t triggerPass = 0;

    // Still proxies waiting for the fixed tree (their leaf is null until FlushFixedProxies).
    std::vector<btDbvtProxy*> pendingFixed;
    struct PendingLeaf {
        float centre[3];
        btDbvtNode* node;
    };
    std::vector<PendingLeaf> scratchLeaves;
    std::vector<btDbvtProxy*> scratchProxies;

    std::vector<TriggerEvent> events;
    std::vector<BodyHandle> movedBodies;
    std::vector<std::uint32_t> scratchBodies;
    std::vector<std::uint32_t> scratchPressed;
    std::vector<const btCollisionObject*> scratchObjects;
    std::vector<Overlap> scratchOverlaps;
};

template <class Visit>
void SimulationImpl::ForEachSolidCollider(const btCollisionObject& object, const Visit& visit) const {
    const std::uint32_t record = RecordOf(object);
    if (KindOf(object) == ObjectKind::StaticCollider) {
        visit(record);
        return;
    }
    if (!IsSolid(object)) {
        return;
    }
    const BodyRecord& body = bodies[record];
    const auto visitBody = [&](const BodyRecord& b) {
        for (const std::uint32_t c : b.colliders) {
            if (!colliders[c].isTrigger) {
                visit(c);
            }
        }
    };
    if (body.isCluster) {
        for (const std::uint32_t m : body.members) {
            visitBody(bodies[m]);
        }
    } else {
        visitBody(body);
    }
}

} // namespace engine::physics_detail
