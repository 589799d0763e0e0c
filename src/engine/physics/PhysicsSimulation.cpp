// PhysicsSimulation: the handle-based API over SimulationImpl (detail/SimulationImpl.h) for bodies,
// stepping, queries and figures; colliders are in PhysicsSimulationColliders.cpp.

#include "engine/physics/PhysicsSimulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationImpl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::Motion;
using physics_detail::NONE;
using physics_detail::ObjectKind;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

// Exact comparison without tolerance: 1e-30 on one axis counts as a velocity, while -0.0 counts as
// zero.
bool IsZero(const glm::vec3& v) {
    return v == glm::vec3(0.0f);
}

// A carried piece given a velocity of its own moves alone; nothing at all, given to a piece of a
// resting cluster, changes nothing, as for a resting body.
void LeaveClusterUnlessStill(physics_detail::SimulationImpl& s, const BodyRecord& body, const glm::vec3& v) {
    // Zero given to a piece of a moving cluster does part it, since that piece is to stop while
    // the others go on.
    if (body.cluster != NONE && !(IsZero(v) && s.Mover(body).motion == Motion::Resting)) {
        s.LeaveCluster(body);
    }
}

} // namespace

PhysicsSimulation::PhysicsSimulation(PhysicsSettings settings, LayerCollisionMatrix matrix)
    : _impl(std::make_unique<physics_detail::SimulationImpl>(settings, std::move(matrix))) {}

// Defined here, where SimulationImpl is complete; unique_ptr cannot delete the type the header
// only declares.
PhysicsSimulation::~PhysicsSimulation() = default;

const PhysicsSettings& PhysicsSimulation::GetSettings() const {
    return _impl->settings;
}
const LayerCollisionMatrix& PhysicsSimulation::GetLayerMatrix() const {
    return _impl->matrix;
}

void PhysicsSimulation::SetClustersEnabled(bool enabled) {
    _impl->settings.clusters = enabled;
}

void PhysicsSimulation::SetLayerCollision(int layerA, int layerB, bool collide) {
    // Set throws for a bad layer before the flag is raised, so a refused call changes nothing.
    _impl->matrix.Set(layerA, layerB, collide);
    _impl->recollideAll = true; // pairs refused before may be wanted now
}

// =============================================================================================
// [SECTION] Bodies

BodyHandle PhysicsSimulation::CreateBody(const BodyDesc& desc) {
    // Checked before a record is taken, so a refused layer leaves no half-made body behind.
    physics_detail::CheckLayer(desc.layer);
    physics_detail::SimulationImpl& s = *_impl;
    const std::uint32_t index = s.AllocateBodyRecord();
    BodyRecord& body = s.bodies[index];
    // Bullet reads mass 0 as a static body, so zero or negative masses become 0.0001.
    body.mass = std::max(desc.mass, 1e-4f);
    body.drag = std::max(desc.drag, 0.0f);
    body.angularDrag = std::max(desc.angularDrag, 0.0f);
    body.useGravity = desc.useGravity;
    body.isKinematic = desc.isKinematic;
    body.constraints = desc.constraints;
    body.layer = desc.layer;
    body.userData = desc.userData;
    body.rigidBody->setWorldTransform(ToBt(desc.pose));
    // Both transforms start equal; Bullet derives a kinematic body's speed from their difference
    // and would otherwise see a jump.
    body.rigidBody->setInterpolationWorldTransform(body.rigidBody->getWorldTransform());
    s.ApplyMassAndFactors(body);
    s.PackBody(body);
    // Still and shapeless, it meets nothing yet: the proxy comes with its first solid collider, or
    // from SetMotion when it moves.
    const Motion target = s.MotionFor(body);
    // A free body created with no velocity goes through Release, which may lay it to rest at once
    // if something holds it up. One created with velocity (0, -3, 0), or one that is frozen or
    // kinematic, gets its motion directly.
    if (target == Motion::Moving && IsZero(desc.velocity) && IsZero(desc.angularVelocity)) {
        s.Release(index);
    } else {
        s.SetMotion(index, target);
    }
    // The generation goes into the handle so that it stops matching once the record serves another
    // body.
    const BodyHandle handle{index, body.generation};
    // The velocities come after the motion is chosen, because the setters write only to a Moving
    // body. Zeros do not wake a body that Release has just put to rest.
    SetVelocity(handle, desc.velocity);
    SetAngularVelocity(handle, desc.angularVelocity);
    return handle;
}

void PhysicsSimulation::DestroyBody(BodyHandle handle) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    s.DropFromCluster(handle.index); // it leaves held, where its cluster had it
    const std::vector<std::uint32_t> attached = body.colliders;
    for (std::uint32_t c : attached) {
        ColliderRecord& collider = s.colliders[c];
        // An attached collider's pose is relative to its body and a static one's is a world pose,
        // so it is converted while the link to the body still stands.
        collider.pose = s.ColliderWorldPose(collider);
        collider.body = NONE;
        // Only a solid collider needs a static object of its own; a trigger just keeps its world
        // pose.
        if (!collider.isTrigger) {
            s.CreateStaticObject(collider);
        }
    }
    body.colliders.clear();
    // Done while the body still has its proxy and shape, by which the bodies standing on it are
    // found.
    s.WakeRestingAbove(handle.index);
    // Whatever the motion was, the body has to end up counted as held, because the decrement after
    // the switch takes it out of heldCount.
    switch (body.motion) {
    case Motion::Moving:
    case Motion::Kinematic:
        // Leaving through Held takes the body out of the world's arrays and the moving list.
        s.SetMotion(handle.index, Motion::Held);
        break;
    // Adjusted by hand: with restingCount 5 and heldCount 2, this gives 4 and 3, and the decrement
    // below brings heldCount back to 2.
    case Motion::Resting:
        --s.restingCount;
        ++s.heldCount;
        body.motion = Motion::Held;
        break;
    case Motion::Held:
        break;
    case Motion::Carried: // left by DropFromCluster
        break;
    }
    --s.heldCount;
    s.RemoveProxy(*body.rigidBody);
    body.compound.reset(); // the Bullet body stays for the record's next use
    // A Bullet body points at its shape without owning it, so an idle record waits on the shared
    // empty shape, not on the compound just freed.
    body.rigidBody->setCollisionShape(s.emptyShape.get());
    body.alive = false;
    body.userData = nullptr;
    // GetStats takes the length of this list from the number of records, so an index must be on it
    // exactly once while its body is dead.
    s.freeBodies.push_back(handle.index);
}

void PhysicsSimulation::DestroyBodyAndColliders(BodyHandle handle) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    // Found while the body still has its shape: what stands on it must not stay floating. A
    // scene's bulk removal takes everything together, so nothing is left to fall.
    if (!s.recollideAll) {
        s.WakeRestingAbove(handle.index);
    }
    for (const std::uint32_t c : body.colliders) {
        ColliderRecord& collider = s.colliders[c];
        if (collider.isTrigger) {
            s.RemoveTrigger(c);
        }
        // Each collider is retired here, so none is left for DestroyBody to turn into a static
        // one.
        collider.alive = false;
        collider.body = NONE;
        collider.userData = nullptr;
        collider.overlaps.clear();
        s.freeColliders.push_back(c);
    }
    body.colliders.clear();
    // Out of the broadphase at once, shapeless: what rested on it no longer counts it as support,
    // and its proxy is not moved in the tree just before it goes.
    s.RemoveProxy(*body.rigidBody);
    // The body is moved to the empty shape before its compound is deleted, so it never points at
    // freed memory.
    body.rigidBody->setCollisionShape(s.emptyShape.get());
    body.compound.reset();
    body.solidCount = 0;
    s.PackBody(body);
    DestroyBody(handle);
}

// Builds a new list of handles, so the caller can destroy or move colliders while walking it.
std::vector<ColliderHandle> PhysicsSimulation::GetBodyColliders(BodyHandle handle) const {
    std::vector<ColliderHandle> found;
    for (const std::uint32_t c : _impl->Body(handle).colliders) {
        found.push_back(_impl->HandleOfCollider(c));
    }
    return found;
}

bool PhysicsSimulation::IsAlive(BodyHandle handle) const {
    // The index is tested before it is used. Handle {7, 2} is dead once record 7 carries
    // generation 3, even though that record is alive again.
    return handle.index < _impl->bodies.size() && _impl->bodies[handle.index].alive &&
           _impl->bodies[handle.index].generation == handle.generation;
}

PhysicsPose PhysicsSimulation::GetBodyPose(BodyHandle handle) const {
    return _impl->BodyPose(_impl->Body(handle));
}

void PhysicsSimulation::SetBodyPose(BodyHandle handle, const PhysicsPose& pose) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    // The piece must have its own motion back before the new pose is written, or the pose would go
    // to a body that its cluster is carrying.
    s.LeaveCluster(body);
    if (body.motion == Motion::Resting) {
        // Woken before the move, so that WakeUp looks for the bodies standing on it at the old
        // place.
        WakeUp(handle);
    }
    btRigidBody& rigidBody = *body.rigidBody;
    rigidBody.setWorldTransform(ToBt(pose));
    if (body.motion != Motion::Kinematic) {
        // A kinematic body keeps its last pose there so that Bullet can tell the speed it moved at.
        rigidBody.setInterpolationWorldTransform(rigidBody.getWorldTransform());
    }
    s.PackBody(body); // moved: its contacts are tested again
    // Until this runs the broadphase holds the bounds of the old pose.
    s.UpdateProxyBounds(rigidBody);
    s.NoteStillChange(rigidBody);
    s.MarkTriggersDirty(body);
}

void PhysicsSimulation::SetBodyLayer(BodyHandle handle, int layer) {
    physics_detail::CheckLayer(layer);
    BodyRecord& body = _impl->Body(handle);
    // Setting the same layer again must cost nothing: going on would part a cluster and redo the
    // body's pairs.
    if (body.layer == layer) {
        return;
    }
    _impl->LeaveCluster(body);
    body.layer = layer;
    _impl->PackBody(body);
    // Follows the store and the repacking, so the pairs are judged by the new layer.
    _impl->Recollide(*body.rigidBody);
    _impl->NoteStillChange(*body.rigidBody);
}

void PhysicsSimulation::SetMass(BodyHandle handle, float mass) {
    BodyRecord& body = _impl->Body(handle);
    // There is no test for an equal value here: giving a carried piece the mass it already has
    // also takes it out of its cluster.
    _impl->LeaveCluster(body);
    body.mass = std::max(mass, 1e-4f);
    _impl->ApplyMassAndFactors(body);
}

void PhysicsSimulation::SetDrag(BodyHandle handle, float drag) {
    BodyRecord& body = _impl->Body(handle);
    body.drag = std::max(drag, 0.0f);
    // Drag does not part a cluster. The piece keeps its own value and the factors of the cluster's
    // body are worked out again.
    if (body.cluster != NONE) {
        _impl->UpdateClusterFactors(body.cluster);
    } else {
        _impl->ApplyMassAndFactors(body);
    }
}

void PhysicsSimulation::SetAngularDrag(BodyHandle handle, float angularDrag) {
    BodyRecord& body = _impl->Body(handle);
    body.angularDrag = std::max(angularDrag, 0.0f);
    // As with linear drag, a carried piece stays in its cluster and the shared factors are
    // refreshed.
    if (body.cluster != NONE) {
        _impl->UpdateClusterFactors(body.cluster);
    } else {
        _impl->ApplyMassAndFactors(body);
    }
}

void PhysicsSimulation::SetUseGravity(BodyHandle handle, bool useGravity) {
    BodyRecord& body = _impl->Body(handle);
    // One box body cannot fall for some of its pieces and float for others, so a real change parts
    // the piece; repeating the current value does not.
    if (body.useGravity != useGravity) {
        _impl->LeaveCluster(body);
    }
    body.useGravity = useGravity;
    _impl->ApplyMassAndFactors(body);
}

void PhysicsSimulation::SetKinematic(BodyHandle handle, bool isKinematic) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    if (body.isKinematic != isKinematic) {
        s.LeaveCluster(body);
    }
    body.isKinematic = isKinematic;
    // MotionFor must see the new flag, so it is asked after the store.
    const Motion target = s.MotionFor(body);
    // Clearing a flag that was already clear must not wake a sleeping body.
    if (body.motion == Motion::Resting && target == Motion::Moving) {
        return;
    }
    if (target == Motion::Moving) {
        // A body let go this way may come to rest at once if something holds it up, rather than
        // start moving.
        s.Release(handle.index);
    } else {
        s.SetMotion(handle.index, target);
    }
}

void PhysicsSimulation::SetConstraints(BodyHandle handle, RigidbodyConstraints constraints) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    if (body.constraints != constraints) {
        s.LeaveCluster(body);
    }
    body.constraints = constraints;
    const Motion target = s.MotionFor(body);
    // Remembers where a held body was first let go, for GetDebrisFigures. It has to happen before
    // Release changes the motion, and the `freed` test keeps the first spot if the body is frozen
    // and let go again.
    if (body.motion == Motion::Held && target == Motion::Moving && !body.freed) {
        body.freed = true;
        body.freedFrom = s.BodyPose(body).position;
    }
    // Freezing or freeing single axes of a sleeper updates its factors but leaves it asleep.
    if (body.motion == Motion::Resting && target == Motion::Moving) {
        s.ApplyMassAndFactors(body);
        return;
    }
    // With the kind of motion unchanged, only the factors need to follow the new constraints.
    if (target == body.motion) {
        s.ApplyMassAndFactors(body);
    } else if (target == Motion::Moving) {
        s.Release(handle.index);
    } else {
        s.SetMotion(handle.index, target);
    }
}

RigidbodyConstraints PhysicsSimulation::GetConstraints(BodyHandle handle) const {
    return _impl->Body(handle).constraints;
}

glm::vec3 PhysicsSimulation::GetVelocity(BodyHandle handle) const {
    const BodyRecord& body = _impl->Body(handle);
    const BodyRecord& mover = _impl->Mover(body);
    // Held and resting bodies report zero whatever velocity their Bullet body still stores.
    if (mover.motion != Motion::Moving && mover.motion != Motion::Kinematic) {
        return glm::vec3(0.0f);
    }
    const btRigidBody& rigidBody = *mover.rigidBody;
    if (&mover == &body) {
        return ToGlm(rigidBody.getLinearVelocity());
    }
    // The velocity of its point of the cluster.
    const btVector3 offset = rigidBody.getWorldTransform().getBasis() * body.inCluster.getOrigin();
    // Cluster velocity plus spin cross offset: moving at (1, 0, 0) and spinning at (0, 2, 0), a
    // piece at offset (0, 0, 0.5) gains (1, 0, 0) and reports (2, 0, 0).
    return ToGlm(rigidBody.getLinearVelocity() + rigidBody.getAngularVelocity().cross(offset));
}

glm::vec3 PhysicsSimulation::GetAngularVelocity(BodyHandle handle) const {
    // Every point of a rigid box turns at the same rate, so a carried piece needs no offset term
    // here.
    const BodyRecord& mover = _impl->Mover(_impl->Body(handle));
    if (mover.motion != Motion::Moving && mover.motion != Motion::Kinematic) {
        return glm::vec3(0.0f);
    }
    return ToGlm(mover.rigidBody->getAngularVelocity());
}

void PhysicsSimulation::SetVelocity(BodyHandle handle, const glm::vec3& velocity) {
    BodyRecord& body = _impl->Body(handle);
    // Leaving the cluster comes first, because the tests below look at the body's own motion,
    // which is Carried until then.
    LeaveClusterUnlessStill(*_impl, body, velocity);
    if (body.motion == Motion::Resting && !IsZero(velocity)) {
        WakeUp(handle);
    }
    if (body.motion == Motion::Moving) {
        // The factor is zero on frozen axes: with factor (1, 0, 1), a velocity of (3, 5, 0) is
        // stored as (3, 0, 0).
        body.rigidBody->setLinearVelocity(ToBt(velocity) * body.rigidBody->getLinearFactor());
        // Restarts the rest window, so slowness from before the call cannot put the body to rest
        // right after it.
        body.restTimer = 0.0f;
    }
}

void PhysicsSimulation::SetAngularVelocity(BodyHandle handle, const glm::vec3& angularVelocity) {
    BodyRecord& body = _impl->Body(handle);
    LeaveClusterUnlessStill(*_impl, body, angularVelocity);
    if (body.motion == Motion::Resting && !IsZero(angularVelocity)) {
        WakeUp(handle);
    }
    // Held and kinematic bodies fall through here, so a spin given to them is dropped, not kept
    // for later.
    if (body.motion == Motion::Moving) {
        body.rigidBody->setAngularVelocity(ToBt(angularVelocity) * body.rigidBody->getAngularFactor());
        body.restTimer = 0.0f;
    }
}

void PhysicsSimulation::AddVelocityChange(BodyHandle handle, const glm::vec3& deltaVelocity) {
    BodyRecord& body = _impl->Body(handle);
    LeaveClusterUnlessStill(*_impl, body, deltaVelocity);
    if (body.motion == Motion::Resting && !IsZero(deltaVelocity)) {
        WakeUp(handle);
    }
    if (body.motion == Motion::Moving) {
        btRigidBody& rigidBody = *body.rigidBody;
        // Only the change is masked by the factor: (2, 0, 0) plus (1, 4, 0) with y frozen gives
        // (3, 0, 0). Mass plays no part.
        rigidBody.setLinearVelocity(rigidBody.getLinearVelocity() +
                                    ToBt(deltaVelocity) * rigidBody.getLinearFactor());
        body.restTimer = 0.0f;
    }
}

bool PhysicsSimulation::IsResting(BodyHandle handle) const {
    // Asks whatever moves the body; a carried piece's own motion is Carried, so it answers for its
    // cluster.
    return _impl->Mover(_impl->Body(handle)).motion == Motion::Resting;
}
bool PhysicsSimulation::IsMoving(BodyHandle handle) const {
    return _impl->Mover(_impl->Body(handle)).motion == Motion::Moving;
}

void PhysicsSimulation::WakeUp(BodyHandle handle) {
    const BodyRecord& body = _impl->Body(handle);
    // A carried piece wakes its whole cluster.
    const std::uint32_t index = body.cluster != NONE ? body.cluster : handle.index;
    BodyRecord& mover = _impl->bodies[index];
    // Held and kinematic bodies match neither branch and stay as they are.
    if (mover.motion == Motion::Resting) {
        _impl->SetMotion(index, Motion::Moving);
        // What rests on this body has to wake too, or it would stay floating when its support
        // moves away.
        _impl->WakeRestingAbove(index);
    } else if (mover.motion == Motion::Moving) {
        // A body already awake gets a fresh rest window instead.
        mover.restTimer = 0.0f;
    }
}

void* PhysicsSimulation::GetBodyUserData(BodyHandle handle) const {
    return _impl->Body(handle).userData;
}

// =============================================================================================
// [SECTION] Stepping and queries

void PhysicsSimulation::Step(float deltaTime) {
    _impl->Step(deltaTime);
}

const std::vector<TriggerEvent>& PhysicsSimulation::GetTriggerEvents() const {
    // A reference to the simulation's own list, which describes the last step only; copy what must
    // outlast the next one.
    return _impl->events;
}

const std::vector<BodyHandle>& PhysicsSimulation::GetMovedBodies() const {
    return _impl->movedBodies;
}

std::optional<RaycastHit> PhysicsSimulation::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                     float maxDistance, std::uint32_t layerMask,
                                                     bool hitTriggers) const {
    return _impl->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

// =============================================================================================
// [SECTION] Figures and bulk removal

void PhysicsSimulation::BeginBulkRemoval() {
    class RemoveAll : public btOverlapCallback {
    public:
        // Returning true makes Bullet delete the pair, so a single pass empties the cache.
        bool processOverlap(btBroadphasePair&) override { return true; }
    };
    _impl->FlushFixedProxies(); // pairs of new proxies go too
    RemoveAll removeAll;
    _impl->broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&removeAll,
                                                                             _impl->dispatcher.get());
    // Makes the next step find the survivors' pairs again, and until then tells
    // DestroyBodyAndColliders to skip its first search for bodies resting above.
    _impl->recollideAll = true;
}

PhysicsSimulation::Stats PhysicsSimulation::GetStats() const {
    const physics_detail::SimulationImpl& s = *_impl;
    Stats stats;
    // Clusters occupy body records too: 10 records with 2 free and 1 cluster make 7 bodies.
    stats.bodies = static_cast<int>(s.bodies.size() - s.freeBodies.size()) - s.clusterCount;
    stats.clusters = s.clusterCount;
    stats.clusteredBodies = s.carriedCount;
    stats.clustersFormed = s.clustersFormed;
    stats.clustersBroken = s.clustersBroken;
    stats.movingBodies = static_cast<int>(s.moving.size());
    stats.kinematicBodies = s.kinematicCount;
    stats.heldBodies = s.heldCount;
    stats.restingBodies = s.restingCount;
    stats.colliders = static_cast<int>(s.colliders.size() - s.freeColliders.size());
    stats.triggers = static_cast<int>(s.triggers.size());
    // Counts pairs whose broadphase bounds overlap, which need not touch.
    stats.contactPairs = s.broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
    stats.manifolds = s.dispatcher->getNumManifolds();
    stats.dynamicTreeProxies = s.broadphase->m_sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves;
    // New still proxies count where they are about to go.
    stats.fixedTreeProxies =
        s.broadphase->m_sets[btDbvtBroadphase::FIXED_SET].m_leaves + static_cast<int>(s.pendingFixed.size());
    return stats;
}

PhysicsSimulation::DebrisFigures PhysicsSimulation::GetDebrisFigures() const {
    const physics_detail::SimulationImpl& s = *_impl;
    DebrisFigures figures;
    glm::dvec3 sum(0.0);
    glm::dvec3 squares(0.0);
    for (const BodyRecord& body : s.bodies) {
        if (!body.alive || !body.freed) {
            continue;
        }
        // Summed in double, since the spread is a small difference between large squares.
        const glm::dvec3 at(s.BodyPose(body).position);
        figures.meanTravel += glm::length(at - glm::dvec3(body.freedFrom));
        sum += at;
        squares += at * at;
        ++figures.pieces;
    }
    // With no freed pieces the figures stay at zero instead of dividing by zero.
    if (figures.pieces > 0) {
        const double n = figures.pieces;
        figures.meanTravel /= n;
        const glm::dvec3 mean = sum / n;
        // Mean of the squares less the square of the mean: pieces at x = 1 and x = 3 give 5 - 4 =
        // 1, a spread of 1.
        const glm::dvec3 variance = squares / n - mean * mean;
        // Rounding can leave the sum just below zero when the pieces nearly coincide, and its
        // square root would be NaN.
        figures.spread = std::sqrt(std::max(0.0, variance.x + variance.y + variance.z));
    }
    return figures;
}

} // namespace engine
