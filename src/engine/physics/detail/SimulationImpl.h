#pragma once
// Inside of PhysicsSimulation: the state of one simulation (its records and its Bullet world) and
// the operations its parts perform on it. Included only by the physics' own .cpp files.
//
// The parts, each in its own file (the contract of each is at its part below):
//   WorldStep.cpp    the world and its step: the Bullet objects, and the order of one fixed step
//   Bodies.cpp       bodies and colliders: records, shapes, mass, the motion state machine, poses
//   Broadphase.cpp   proxies in the broadphase's trees and the pairs offered to them
//   Contacts.cpp     which pairs meet, and which keep a contact manifold (Contacts.h)
//   RestAndWake.cpp  a freed piece let go in place or set falling; coming to rest; waking
//   Clusters.cpp     pieces freed together moved as one box body (ClusterCells.h splits a cell)
//   Triggers.cpp     trigger overlaps, tested exactly each step
//   RayCasts.cpp     the nearest collider along a ray
//   SolverRows.cpp   the solver's rows in vector code (SolverRows.h)
// A freed piece's motion is decided in RestAndWake.cpp (let go in place or falling, resting,
// woken) and Clusters.cpp (alone or carried by a cluster's body); the solver then moves it.
//
// How objects live in Bullet:
// - every body and every static solid collider owns one Bullet collision object with a broadphase
//   proxy, so that contacts, ray casts and trigger queries find it; a still body without a solid
//   shape meets nothing and gets its proxy with its first solid collider (or when it starts to
//   move); a piece carried by a cluster has no proxy: its cluster's body stands for it;
// - only moving and kinematic bodies are listed in the dynamics world's arrays and so cost time in
//   a step. Held bodies (all movement frozen), resting bodies and static colliders are plain static
//   objects of the broadphase, which the step never walks;
// - triggers are not Bullet objects: each step every trigger queries the broadphase and tests its
//   candidates exactly.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/Contacts.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/Records.h"
#include "engine/physics/detail/ShapeMath.h"

namespace engine::physics_detail {

class SimulationImpl {
public:
    // =========================================================================================
    // The world and its step (WorldStep.cpp)
    //
    // One fixed step: new still proxies join the fixed tree; pairs forgotten by a bulk removal
    // are found again; what was freed since the last step forms clusters, and what was let go in
    // place without support starts to fall; resting bodies about to be hit fast wake, and what
    // they set moving forms clusters too; the solver moves what moves (nothing runs when nothing
    // moves); the moved bodies are listed (a cluster lists its members); bodies come to rest;
    // trigger overlaps are tested.
    SimulationImpl(PhysicsSettings settings, LayerCollisionMatrix matrix);
    ~SimulationImpl();
    SimulationImpl(const SimulationImpl&) = delete;
    SimulationImpl& operator=(const SimulationImpl&) = delete;
    void Step(float deltaTime);

    // =========================================================================================
    // Bodies and colliders (Bodies.cpp)
    //
    // Records live in slots that are used again with a new generation, each slot keeping its
    // Bullet body. A body's Bullet shape is its one solid collider's shape when that sits at the
    // body's origin, a compound of them otherwise, or empty. Its motion (Records.h) changes only
    // through SetMotion, which lists and unlists it in the world, keeps the counts, sets its mass
    // (zero unless moving) and offers its proxy the pairs its new state may want.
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
    // A free slot (or a new one: references to records may move) holding a fresh, held,
    // shapeless body with the default settings.
    std::uint32_t AllocateBodyRecord();
    // One Bullet shape per size, shared; a new size narrows the tree margin to a tenth of it.
    btCollisionShape* SharedShape(ColliderShape shape, const glm::vec3& halfExtents, float radius);
    void RebuildBodyShape(BodyRecord& body);
    void UpdateSolidLayers(BodyRecord& body);
    // Moves one child of a compound body shape in place; false when the body has no compound.
    bool MoveCompoundChild(BodyRecord& body, std::uint32_t colliderIndex);
    void ApplyMassAndFactors(BodyRecord& body);
    void CreateStaticObject(ColliderRecord& collider);
    void SetMotion(std::uint32_t bodyIndex, Motion motion);
    [[nodiscard]] Motion MotionFor(const BodyRecord& body) const; // Moving, Kinematic or Held
    // Where things are; a carried piece is where its cluster's body puts it.
    [[nodiscard]] PhysicsPose BodyPose(const BodyRecord& body) const;
    [[nodiscard]] PhysicsPose ColliderWorldPose(const ColliderRecord& collider) const;
    [[nodiscard]] WorldShape ColliderWorldShape(const ColliderRecord& collider) const;

    // =========================================================================================
    // The broadphase (Broadphase.cpp)
    //
    // Still objects' proxies live in the fixed tree from the start and stay there when the game
    // moves or reshapes them. New ones wait until something reads the tree (a step, a ray, a
    // query, a change to a proxy) and then join together: a level's block of thousands of pieces
    // is built into one balanced subtree instead of being inserted piece by piece. A still object
    // pairs only with moving ones, so while few bodies move (and none is kinematic) it joins or
    // moves without the broadphase's search and is offered the moving bodies instead.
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

    // =========================================================================================
    // Contacts (Contacts.cpp; see Contacts.h)
    [[nodiscard]] bool FilterPair(const btCollisionObject& a, const btCollisionObject& b) const;
    void Pack(btCollisionObject& object, Motion motion, int layer, bool solid) const;
    void PackBody(BodyRecord& body) const;

    // =========================================================================================
    // Rest and wake (RestAndWake.cpp)
    //
    // A body let go without a velocity (a piece a ball frees) rests where it is if something
    // holds it up, checked at the step, lowest first, once everything freed with it is free; one
    // that nothing holds up falls. A moving body that stays slow for PhysicsSettings::restTime
    // (judged by how far it drifts, not by the solver's leftover speed) and touches nothing fast
    // comes to rest: static again, until the game moves it, a moving body hits it fast or presses
    // into it, or what holds it up starts to move or goes.
    void Release(std::uint32_t bodyIndex);
    // Moves what Release left resting but unsupported; called at the start of a step.
    void SettleReleased();
    void SettleReleasedOnce();
    [[nodiscard]] bool IsSupported(std::uint32_t bodyIndex) const;
    // Whether something other than `self` holds up `shape` at `pose` (a piece of a cluster).
    [[nodiscard]] bool IsSupportedAt(const btCollisionObject& self, const btCollisionShape& shape,
                                     const btTransform& pose) const;
    // The thin box just under `object`'s bottom that its support must reach into.
    void SupportSlab(const btCollisionObject& object, btVector3& low, btVector3& high) const;
    void SupportSlabAt(const btCollisionShape& shape, const btTransform& pose, btVector3& low,
                       btVector3& high) const;
    void WakeRestingAbove(std::uint32_t bodyIndex);
    [[nodiscard]] glm::vec3 Up() const;
    // Wakes, before a step, the resting bodies that a moving or kinematic body is about to run
    // into fast enough, so that the step finds all their contacts and moves them.
    void WakeApproached(float deltaTime);
    void UpdateRest(float deltaTime);

    // =========================================================================================
    // Clusters (Clusters.cpp)
    //
    // Pieces freed (or set moving) since the last call that fill an aligned cell of 2x2x2 of their
    // block (same box, rotation, mass, gravity and layer, still on their block's grid, all freed
    // in place or all moving) move as one box body; a cell they fill only in part is split into
    // the fewest full boxes (2x2x1, 2x1x1), and a piece left over moves alone. A box forms only of
    // pieces that move alike (velocities within PhysicsSettings::clusterSpeedTolerance of their
    // mean, next to no spin), and none forms while PhysicsSettings::clusters is off. The cluster
    // carries on their momentum; one of pieces freed in place is let go in place, as they would
    // have been. Each member stays a body of its own for the game: its pose, velocity, rest and
    // layer are its cluster's at its place, and its drag counts in the cluster's (the mean).
    // Anything the cluster cannot follow (a velocity, pose, layer, mass, constraint or collider
    // change on a member, or its removal) first gives every member its own body back.
    void FormClusters();
    // FormClusters' work, before the pieces left alone are offered their pairs.
    void BuildClusters();
    // Gives every member its own body again, where the cluster put it and with the velocity of
    // its point of the cluster; if the cluster rested, each is let go in place (its support is
    // checked at the step). Leaving does not make them freshly freed.
    void DissolveCluster(std::uint32_t clusterIndex);
    // A resting cluster that something runs or presses into (WakeApproached, UpdateRest) breaks:
    // every member is let go where it is, and those whose boxes meet [low, high] (where the
    // hitter goes) start to move, with what rests on them.
    void BreakClusterWhere(std::uint32_t clusterIndex, const btVector3& low, const btVector3& high);
    void LeaveCluster(const BodyRecord& body) {
        if (body.cluster != NONE) {
            DissolveCluster(body.cluster);
        }
    }
    // The member goes for good (it leaves held, where its cluster had it); the rest of the
    // cluster falls apart, and what stood on it wakes (kept during a bulk removal, when
    // everything goes).
    void DropFromCluster(std::uint32_t bodyIndex);
    // A cluster's drag and angular drag: the mean of its members' (they weigh the same).
    void UpdateClusterFactors(std::uint32_t clusterIndex);
    // Takes the cluster's record out of the world (its members have left it).
    void FreeCluster(std::uint32_t clusterIndex);
    // Breaks (ClusterBreaks.cpp). A cluster stands for its pieces only while they would move as
    // one anyway; it gives them their own bodies back as soon as something would part them:
    // - before the step, a moving cluster whose box would run into anything solid (a ball, a
    //   piece, the floor) faster than clusterBreakSpeed this step, or faster than TurnLimit into
    //   something that does not cover its whole face, so that the pieces meet it apart;
    // - after the step, one that a contact pushed (beyond gravity and drag) or turned faster than
    //   that, or that leans past the angle at which its bottom piece would tip;
    // - a resting one that something wakes by running or pressing into it (RestAndWake.cpp);
    // - one let go or coming to rest with only some of its bottom pieces held up.
    void BreakClustersAboutToMeet(float deltaTime);
    // Whether a box of `layer` over [low, high] moving at `velocity` would run into something
    // (other than `self`) this step as BreakClustersAboutToMeet breaks a cluster for.
    [[nodiscard]] bool WouldMeet(int layer, const btCollisionObject* self, const btVector3& low,
                                 const btVector3& high, const btVector3& velocity, float deltaTime) const;
    // Lists, for the WouldMeet calls of one pass, the fastest moving and kinematic bodies and the
    // speed none of the others exceeds.
    void ListFastMovers();
    void BreakClustersParted(float deltaTime);
    [[nodiscard]] bool LeansPastTipping(const BodyRecord& cluster) const;
    // The speed a contact may turn a cluster's corners at (twice what pieces may differ by and
    // still form one).
    [[nodiscard]] float TurnLimit() const { return 2.0f * settings.clusterSpeedTolerance; }
    enum class Support { All, Some, None };
    // How many of the cluster's lowest pieces something outside it holds up.
    [[nodiscard]] Support BottomMembersSupport(std::uint32_t clusterIndex) const;
    // The body whose motion moves `body`: its cluster's when carried, its own otherwise.
    [[nodiscard]] const BodyRecord& Mover(const BodyRecord& body) const {
        return body.cluster != NONE ? bodies[body.cluster] : body;
    }
    // Calls `visit(colliderIndex)` for every solid collider the Bullet object stands for (a
    // cluster stands for its members' colliders).
    template <class Visit>
    void ForEachSolidCollider(const btCollisionObject& object, const Visit& visit) const;

    // =========================================================================================
    // Triggers (Triggers.cpp)
    //
    // A trigger that moves tests everything near it each step. A still one (a block's volume,
    // say) only tests what sits in the broadphase's dynamic set, what the game changed lately
    // (NoteStillChange) and what it already overlapped; a body none of whose colliders' layers
    // it meets is skipped whole. Events come out by the trigger's creation order, then the other
    // collider's.
    void UpdateTriggers();
    // True when nothing but the game can move the collider (static, or on a held or resting body).
    [[nodiscard]] bool IsStill(const ColliderRecord& collider) const;
    void MarkTriggersDirty(BodyRecord& body);
    // Tells still triggers to look at a still object that the game changed.
    void NoteStillChange(const btCollisionObject& object);
    // Lists a trigger collider (in creation order, so that events come out in a stable order),
    // or forgets it and its overlaps.
    void AddTrigger(std::uint32_t colliderIndex);
    void RemoveTrigger(std::uint32_t colliderIndex);

    // =========================================================================================
    // Ray casts (RayCasts.cpp)
    [[nodiscard]] std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, std::uint32_t layerMask,
                                                    bool hitTriggers);

    // =========================================================================================
    // State
    PhysicsSettings settings;
    LayerCollisionMatrix matrix;
    float contactThreshold = 0.02f;
    // How far the broadphase pads a moving proxy's box (Bullet's 0.05 is a third of a small
    // piece and triples the pairs a pile makes): a tenth of the smallest shape's edge, at most
    // Bullet's own value. Two boxes further apart than this keep no contact manifold.
    float treeMargin = 0.05f;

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
    std::vector<BodyHandle> freshMoving; // bodies freed or set moving since the last step
    std::vector<BodyHandle> scratchFresh;
    struct ClusterVelocity {
        std::uint32_t index = 0;
        btVector3 linear;
        btVector3 angular;
    };
    std::vector<ClusterVelocity> clusterVelocities; // moving clusters' before the step
    struct FastMovers {
        bool listed = false; // for the pass under way
        btScalar slowSpeed = 0.0f;
        std::vector<const btCollisionObject*> fast;
        std::vector<std::pair<btScalar, const btCollisionObject*>> speeds; // scratch: squared speeds
    };
    FastMovers fastMovers;
    int clusterCount = 0;
    long long clustersFormed = 0;
    long long clustersBroken = 0;
    int carriedCount = 0;
    bool dissolving = false; // members leaving a cluster do not count as freshly freed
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
    struct Hit {
        std::uint32_t cluster = 0;
        btVector3 low;
        btVector3 high;
    };
    std::vector<Hit> scratchHits; // resting clusters something runs or presses into
    std::vector<std::uint32_t> scratchBodies;
    std::vector<std::uint32_t> scratchPressed;
    std::vector<const btCollisionObject*> scratchObjects;
    std::vector<Overlap> scratchOverlaps;
    // The trigger pass's pairs of triggers to test (positions in `triggers`, older first).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> scratchTriggerPairs;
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
