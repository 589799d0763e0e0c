/*
 * Gives the game bodies and colliders by handle on top of a Bullet world. Records sit in slots
 * that are reused through free lists, with a generation number to tell one use from the next. A
 * body's setters update its record first and then carry the change over to Bullet, while its
 * motion state decides whether it takes velocities. Solid colliders become part of their body's
 * shape or a static object of their own; triggers go into a separate sorted list. When something
 * is removed, resting bodies above it are looked for while its shape is still there.
 */
#include "engine/physics/PhysicsSimulation.h"

#include <algorithm>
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

void CheckLayer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT) {
        throw std::invalid_argument("PhysicsSimulation: layer " + std::to_string(layer) +
                                    " is outside 0..31");
    }
}

// Wraps from 0xFFFFFFFF to 1, skipping 0, so a record in use does not carry the generation of a
// fresh, unused one.
std::uint32_t NextGeneration(std::uint32_t generation) {
    return generation == 0xFFFFFFFFu ? 1u : generation + 1u;
}

bool IsZero(const glm::vec3& v) {
    return v == glm::vec3(0.0f);
}

// Declared early because DestroyBodyAndColliders needs it before the collider section defines it.
void RemoveTrigger(physics_detail::SimulationImpl& s, std::uint32_t index);

} // namespace

PhysicsSimulation::PhysicsSimulation(PhysicsSettings settings, LayerCollisionMatrix matrix)
    : _impl(std::make_unique<physics_detail::SimulationImpl>(settings, std::move(matrix))) {}

PhysicsSimulation::~PhysicsSimulation() = default;

const PhysicsSettings& PhysicsSimulation::GetSettings() const {
    return _impl->settings;
}
const LayerCollisionMatrix& PhysicsSimulation::GetLayerMatrix() const {
    return _impl->matrix;
}

void PhysicsSimulation::SetLayerCollision(int layerA, int layerB, bool collide) {
    // Set throws on a bad layer before writing anything, so a refused call does not raise the flag
    // either.
    _impl->matrix.Set(layerA, layerB, collide);
    _impl->recollideAll = true; // pairs refused before may be wanted now
}

// =============================================================================================
// [SECTION] Bodies

BodyHandle PhysicsSimulation::CreateBody(const BodyDesc& desc) {
    // Checked before a slot is taken, so a throw leaves the free list as it was.
    CheckLayer(desc.layer);
    physics_detail::SimulationImpl& s = *_impl;
    std::uint32_t index = 0;
    if (!s.freeBodies.empty()) {
        index = s.freeBodies.back();
        s.freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.bodies.size());
        s.bodies.emplace_back();
    }
    BodyRecord& body = s.bodies[index];
    // Makes handles from the slot's earlier use stale: if the last body here had generation 4,
    // this one gets 5, and IsAlive refuses the old handle.
    body.generation = NextGeneration(body.generation);
    body.alive = true;
    body.sequence = s.nextSequence++;
    body.colliders.clear();
    body.solidCount = 0;
    // Bullet takes a mass of 0 to mean an immovable body, so 0 or a negative mass becomes 0.0001
    // instead.
    body.mass = std::max(desc.mass, 1e-4f);
    body.drag = std::max(desc.drag, 0.0f);
    body.angularDrag = std::max(desc.angularDrag, 0.0f);
    body.useGravity = desc.useGravity;
    body.isKinematic = desc.isKinematic;
    body.constraints = desc.constraints;
    body.layer = desc.layer;
    body.restTimer = 0.0f;
    body.movingSlot = NONE;
    body.userData = desc.userData;
    // The record starts as held and is counted as such, so the change of motion further down
    // starts from a state that agrees with the counters.
    body.motion = Motion::Held;
    ++s.heldCount;

    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.emptyShape.get());
    info.m_friction = s.settings.friction;
    info.m_restitution = s.settings.restitution;
    if (body.rigidBody) {
        // A freed record keeps its Bullet body: a level's thousands of pieces reuse the last level's
        // memory instead of going through the heap one by one.
        body.rigidBody->~btRigidBody();
        // Built in the same memory, so the unique_ptr still owns a valid object at an unchanged
        // address. The old object must be destroyed first, as the line above does.
        new (body.rigidBody.get()) btRigidBody(info);
    } else {
        body.rigidBody = std::make_unique<btRigidBody>(info);
    }
    body.rigidBody->setWorldTransform(ToBt(desc.pose));
    // The two transforms start out equal; otherwise a kinematic body placed at x = 10 would seem
    // to have travelled there from the origin and report a false speed.
    body.rigidBody->setInterpolationWorldTransform(body.rigidBody->getWorldTransform());
    // The first user index carries the object's kind in its upper bits, and the second leads from
    // the Bullet object back to its record.
    body.rigidBody->setUserIndex(static_cast<int>(ObjectKind::Body) << physics_detail::PACK_KIND_SHIFT);
    body.rigidBody->setUserIndex2(static_cast<int>(index));
    s.ApplyMassAndFactors(body);
    s.PackBody(body);
    // Still and shapeless, it meets nothing yet: the proxy comes with its first solid collider, or
    // from SetMotion when it moves.
    const Motion target = s.MotionFor(body);
    // A body that may move but starts without speed goes through Release. One with a starting
    // speed is set to its motion directly, so that the velocity calls below find it moving.
    if (target == Motion::Moving && IsZero(desc.velocity) && IsZero(desc.angularVelocity)) {
        s.Release(index);
    } else {
        s.SetMotion(index, target);
    }
    const BodyHandle handle{index, body.generation};
    // Must follow the change of motion, because the velocity setters ignore bodies that are held
    // or kinematic. A starting velocity given to such a body is dropped.
    SetVelocity(handle, desc.velocity);
    SetAngularVelocity(handle, desc.angularVelocity);
    return handle;
}

// Destroys the body but keeps its colliders: solid ones become static objects where they stand,
// and triggers stay on without a body. Callers that want the colliders gone too use
// DestroyBodyAndColliders.
void PhysicsSimulation::DestroyBody(BodyHandle handle) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    const std::vector<std::uint32_t> attached = body.colliders;
    for (std::uint32_t c : attached) {
        ColliderRecord& collider = s.colliders[c];
        // The pose is turned from body space into world space while the link to the body still
        // exists. With an unrotated body at x = 5, a collider at local x = 1 ends up at x = 6;
        // clearing the link first would leave it at 1.
        collider.pose = s.ColliderWorldPose(collider);
        collider.body = NONE;
        if (!collider.isTrigger) {
            s.CreateStaticObject(collider);
        }
    }
    body.colliders.clear();
    // Done before the proxy and shape are taken away below, since the search needs to know where
    // this body was.
    s.WakeRestingAbove(handle.index);
    // Every case ends with the body counted as held, so the single decrement after the switch is
    // right for all of them.
    switch (body.motion) {
    case Motion::Moving:
    case Motion::Kinematic:
        // Leaving through Held takes the body out of the world's arrays and the moving list.
        s.SetMotion(handle.index, Motion::Held);
        break;
    case Motion::Resting:
        --s.restingCount;
        ++s.heldCount;
        body.motion = Motion::Held;
        break;
    case Motion::Held:
        break;
    }
    --s.heldCount;
    s.RemoveProxy(*body.rigidBody);
    body.compound.reset(); // the Bullet body stays for the record's next use
    // The compound has just been freed, and the Bullet body is kept for reuse, so its shape
    // pointer must move to the shared empty shape.
    body.rigidBody->setCollisionShape(s.emptyShape.get());
    body.alive = false;
    body.userData = nullptr;
    // The generation stays as it is until the slot is reused; until then the cleared `alive` flag
    // is what makes old handles fail IsAlive.
    s.freeBodies.push_back(handle.index);
}

// Frees the colliders first and leaves the body with an empty list, so the DestroyBody call at the
// end has nothing to turn into static objects.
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
            // The trigger list holds slot indices, so this one must leave it before the slot can
            // be given to another collider.
            RemoveTrigger(s, c);
        }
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
    // The empty shape goes in before the compound is freed, so the Bullet body does not point at a
    // deleted shape in between.
    body.rigidBody->setCollisionShape(s.emptyShape.get());
    body.compound.reset();
    body.solidCount = 0;
    s.PackBody(body);
    DestroyBody(handle);
}

std::vector<ColliderHandle> PhysicsSimulation::GetBodyColliders(BodyHandle handle) const {
    std::vector<ColliderHandle> found;
    for (const std::uint32_t c : _impl->Body(handle).colliders) {
        found.push_back(_impl->HandleOfCollider(c));
    }
    return found;
}

bool PhysicsSimulation::IsAlive(BodyHandle handle) const {
    // The index is tested first because it guards the two vector reads after it. Both `alive` and
    // the generation are needed: a freed slot keeps its generation, and a reused slot is alive
    // again.
    return handle.index < _impl->bodies.size() && _impl->bodies[handle.index].alive &&
           _impl->bodies[handle.index].generation == handle.generation;
}

PhysicsPose PhysicsSimulation::GetBodyPose(BodyHandle handle) const {
    return _impl->BodyPose(_impl->Body(handle));
}

void PhysicsSimulation::SetBodyPose(BodyHandle handle, const PhysicsPose& pose) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    if (body.motion == Motion::Resting) {
        // Waking comes before the move, so the bodies resting on this one are looked for at the
        // old pose, where they still are.
        WakeUp(handle);
    }
    btRigidBody& rigidBody = *body.rigidBody;
    rigidBody.setWorldTransform(ToBt(pose));
    if (body.motion != Motion::Kinematic) {
        // A kinematic body keeps its last pose there so that Bullet can tell the speed it moved at.
        rigidBody.setInterpolationWorldTransform(rigidBody.getWorldTransform());
    }
    // The bounds are worked out from the transform, so this has to come after it is set.
    s.UpdateProxyBounds(rigidBody);
    s.NoteStillChange(rigidBody);
    s.MarkTriggersDirty(body);
}

void PhysicsSimulation::SetBodyLayer(BodyHandle handle, int layer) {
    CheckLayer(layer);
    BodyRecord& body = _impl->Body(handle);
    if (body.layer == layer) {
        return;
    }
    body.layer = layer;
    // The new layer is packed before Recollide so that the body's pairs are judged by it and not
    // by the old one.
    _impl->PackBody(body);
    _impl->Recollide(*body.rigidBody);
    _impl->NoteStillChange(*body.rigidBody);
}

void PhysicsSimulation::SetMass(BodyHandle handle, float mass) {
    BodyRecord& body = _impl->Body(handle);
    body.mass = std::max(mass, 1e-4f);
    _impl->ApplyMassAndFactors(body);
}

void PhysicsSimulation::SetDrag(BodyHandle handle, float drag) {
    BodyRecord& body = _impl->Body(handle);
    body.drag = std::max(drag, 0.0f);
    _impl->ApplyMassAndFactors(body);
}

void PhysicsSimulation::SetAngularDrag(BodyHandle handle, float angularDrag) {
    BodyRecord& body = _impl->Body(handle);
    body.angularDrag = std::max(angularDrag, 0.0f);
    _impl->ApplyMassAndFactors(body);
}

void PhysicsSimulation::SetUseGravity(BodyHandle handle, bool useGravity) {
    BodyRecord& body = _impl->Body(handle);
    body.useGravity = useGravity;
    _impl->ApplyMassAndFactors(body);
}

void PhysicsSimulation::SetKinematic(BodyHandle handle, bool isKinematic) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    body.isKinematic = isKinematic;
    const Motion target = s.MotionFor(body);
    // A resting body is one that may move but has come to rest, so clearing the kinematic flag on
    // it is no reason to wake it.
    if (body.motion == Motion::Resting && target == Motion::Moving) {
        return;
    }
    if (target == Motion::Moving) {
        s.Release(handle.index);
    } else {
        s.SetMotion(handle.index, target);
    }
}

void PhysicsSimulation::SetConstraints(BodyHandle handle, RigidbodyConstraints constraints) {
    physics_detail::SimulationImpl& s = *_impl;
    BodyRecord& body = s.Body(handle);
    body.constraints = constraints;
    const Motion target = s.MotionFor(body);
    // Stays at rest, but the new factors are applied now so that they already hold when something
    // wakes it.
    if (body.motion == Motion::Resting && target == Motion::Moving) {
        s.ApplyMassAndFactors(body);
        return;
    }
    // The kind of motion is unchanged, as when a moving body may still move under the new
    // constraints, so updating the factors is enough.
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
    // Held and resting bodies report zero, whatever velocity their Bullet body may still store.
    if (body.motion != Motion::Moving && body.motion != Motion::Kinematic) {
        return glm::vec3(0.0f);
    }
    return ToGlm(body.rigidBody->getLinearVelocity());
}

glm::vec3 PhysicsSimulation::GetAngularVelocity(BodyHandle handle) const {
    const BodyRecord& body = _impl->Body(handle);
    if (body.motion != Motion::Moving && body.motion != Motion::Kinematic) {
        return glm::vec3(0.0f);
    }
    return ToGlm(body.rigidBody->getAngularVelocity());
}

// A non-zero velocity wakes a resting body and then applies to it in the same call, because the
// motion is read again after WakeUp. Zero leaves it resting. Held and kinematic bodies ignore the
// call.
void PhysicsSimulation::SetVelocity(BodyHandle handle, const glm::vec3& velocity) {
    BodyRecord& body = _impl->Body(handle);
    if (body.motion == Motion::Resting && !IsZero(velocity)) {
        WakeUp(handle);
    }
    if (body.motion == Motion::Moving) {
        // The factor is multiplied in per axis, so a frozen axis gets no speed: (3, 4, 0) with
        // factor (1, 0, 1) becomes (3, 0, 0).
        body.rigidBody->setLinearVelocity(ToBt(velocity) * body.rigidBody->getLinearFactor());
        // Starts the rest timing over, so time gathered before the push cannot put the body to
        // rest right after it.
        body.restTimer = 0.0f;
    }
}

void PhysicsSimulation::SetAngularVelocity(BodyHandle handle, const glm::vec3& angularVelocity) {
    BodyRecord& body = _impl->Body(handle);
    if (body.motion == Motion::Resting && !IsZero(angularVelocity)) {
        WakeUp(handle);
    }
    if (body.motion == Motion::Moving) {
        body.rigidBody->setAngularVelocity(ToBt(angularVelocity) * body.rigidBody->getAngularFactor());
        body.restTimer = 0.0f;
    }
}

// Adds to the present velocity regardless of mass, so changes of 2 and then 3 along a free axis
// add up to 5. Waking and ignoring follow the same rules as in SetVelocity.
void PhysicsSimulation::AddVelocityChange(BodyHandle handle, const glm::vec3& deltaVelocity) {
    BodyRecord& body = _impl->Body(handle);
    if (body.motion == Motion::Resting && !IsZero(deltaVelocity)) {
        WakeUp(handle);
    }
    if (body.motion == Motion::Moving) {
        btRigidBody& rigidBody = *body.rigidBody;
        rigidBody.setLinearVelocity(rigidBody.getLinearVelocity() +
                                    ToBt(deltaVelocity) * rigidBody.getLinearFactor());
        body.restTimer = 0.0f;
    }
}

bool PhysicsSimulation::IsResting(BodyHandle handle) const {
    return _impl->Body(handle).motion == Motion::Resting;
}
bool PhysicsSimulation::IsMoving(BodyHandle handle) const {
    return _impl->Body(handle).motion == Motion::Moving;
}

// Wakes a resting body together with what rests on it, since its support may now move away. For a
// moving body it just puts off coming to rest; held and kinematic bodies are left alone.
void PhysicsSimulation::WakeUp(BodyHandle handle) {
    BodyRecord& body = _impl->Body(handle);
    if (body.motion == Motion::Resting) {
        _impl->SetMotion(handle.index, Motion::Moving);
        _impl->WakeRestingAbove(handle.index);
    } else if (body.motion == Motion::Moving) {
        body.restTimer = 0.0f;
    }
}

void* PhysicsSimulation::GetBodyUserData(BodyHandle handle) const {
    return _impl->Body(handle).userData;
}

// =============================================================================================
// [SECTION] Colliders

namespace {

// Removes what represents the collider's solid shape (in its body's shape or its own object).
void DropSolid(physics_detail::SimulationImpl& s, ColliderRecord& collider) {
    // The rebuild works from the body's current colliders, so a caller that wants this one gone
    // first takes it off the list or marks it as a trigger.
    if (collider.body != NONE) {
        s.RebuildBodyShape(s.bodies[collider.body]);
    } else if (collider.staticObject) {
        // The proxy must go while the object still exists; freeing the object first would leave
        // the broadphase pointing at dead memory.
        s.RemoveProxy(*collider.staticObject);
        collider.staticObject.reset();
    }
}

// Makes the collider's solid shape count again after a change.
void PlaceSolid(physics_detail::SimulationImpl& s, ColliderRecord& collider) {
    if (collider.body != NONE) {
        s.RebuildBodyShape(s.bodies[collider.body]);
    } else {
        s.CreateStaticObject(collider);
    }
}

void AddTrigger(physics_detail::SimulationImpl& s, std::uint32_t index) {
    // Kept in creation order so that events come out in a stable order.
    const std::uint64_t sequence = s.colliders[index].sequence;
    // Slot indices are reused and say nothing about age, so the sequence is compared instead. A
    // new trigger goes to the end, but an older collider turned into one may land in the middle:
    // sequence 5 goes between 3 and 9.
    auto at =
        std::lower_bound(s.triggers.begin(), s.triggers.end(), sequence,
                         [&s](std::uint32_t t, std::uint64_t seq) { return s.colliders[t].sequence < seq; });
    s.triggers.insert(at, index);
}

void RemoveTrigger(physics_detail::SimulationImpl& s, std::uint32_t index) {
    // Erasing this way keeps the remaining triggers in order, which the binary search in
    // AddTrigger depends on.
    s.triggers.erase(std::remove(s.triggers.begin(), s.triggers.end(), index), s.triggers.end());
    // Freed, not just emptied: the record is reused, mostly by pieces that never fill the list, so
    // a kept buffer would stay for the rest of the run (a few KiB for every ball ever dropped).
    std::vector<physics_detail::Overlap>().swap(s.colliders[index].overlaps);
}

// Takes the collider off its body's list but leaves `collider.body` set, because DropSolid still
// needs it to find the body to rebuild. The caller clears or replaces the link afterwards.
void DetachFromBody(physics_detail::SimulationImpl& s, ColliderRecord& collider, std::uint32_t index) {
    if (collider.body == NONE) {
        return;
    }
    auto& list = s.bodies[collider.body].colliders;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

} // namespace

ColliderHandle PhysicsSimulation::CreateCollider(const ColliderDesc& desc) {
    CheckLayer(desc.layer);
    physics_detail::SimulationImpl& s = *_impl;
    // The lookup result is not used; it is there to check the handle before a slot is taken.
    if (!desc.body.IsNull()) {
        (void)s.Body(desc.body);
    }
    std::uint32_t index = 0;
    if (!s.freeColliders.empty()) {
        index = s.freeColliders.back();
        s.freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.colliders.size());
        s.colliders.emplace_back();
    }
    ColliderRecord& collider = s.colliders[index];
    collider.generation = NextGeneration(collider.generation);
    collider.alive = true;
    collider.sequence = s.nextSequence++;
    collider.shape = desc.shape;
    // Signs are dropped, so half extents of (-1, 2, 3) are stored as (1, 2, 3).
    collider.halfExtents = glm::abs(desc.halfExtents);
    collider.radius = std::abs(desc.radius);
    collider.pose = desc.pose;
    collider.isTrigger = desc.isTrigger;
    collider.layer = desc.layer;
    collider.body = desc.body.IsNull() ? NONE : desc.body.index;
    collider.userData = desc.userData;
    collider.overlaps.clear();
    // Marked for testing and stripped of old overlaps, so nothing carries over from the slot's
    // previous collider.
    collider.triggerDirty = true;
    collider.testedStamp = 0;
    if (collider.body != NONE) {
        // Must come before PlaceSolid, which rebuilds the body's shape from this list.
        s.bodies[collider.body].colliders.push_back(index);
    }
    if (collider.isTrigger) {
        AddTrigger(s, index);
    } else {
        PlaceSolid(s, collider);
    }
    return {index, collider.generation};
}

void PhysicsSimulation::DestroyCollider(ColliderHandle handle) {
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    if (!collider.isTrigger && collider.body != NONE && !s.recollideAll) {
        // While the body still has this shape: what stands on it must not stay floating.
        s.WakeRestingAbove(collider.body);
    }
    // Off the list first, so that the rebuild in DropSolid leaves this collider out. The link to
    // the body is cleared after that.
    DetachFromBody(s, collider, handle.index);
    if (collider.isTrigger) {
        RemoveTrigger(s, handle.index);
    } else {
        DropSolid(s, collider);
    }
    collider.alive = false;
    collider.body = NONE;
    collider.userData = nullptr;
    collider.overlaps.clear();
    s.freeColliders.push_back(handle.index);
}

bool PhysicsSimulation::IsAlive(ColliderHandle handle) const {
    return handle.index < _impl->colliders.size() && _impl->colliders[handle.index].alive &&
           _impl->colliders[handle.index].generation == handle.generation;
}

void PhysicsSimulation::SetColliderBox(ColliderHandle handle, const glm::vec3& halfExtents) {
    ColliderRecord& collider = _impl->Collider(handle);
    // Compared without signs, as the extents are stored, so passing (-1, 1, 1) for a box of (1, 1,
    // 1) causes no rebuild.
    if (collider.shape == ColliderShape::Box && collider.halfExtents == glm::abs(halfExtents)) {
        return;
    }
    collider.shape = ColliderShape::Box;
    collider.halfExtents = glm::abs(halfExtents);
    collider.triggerDirty = true;
    // A trigger has no solid shape to replace, so the dirty mark is enough for it.
    if (!collider.isTrigger) {
        DropSolid(*_impl, collider);
        PlaceSolid(*_impl, collider);
    }
}

void PhysicsSimulation::SetColliderSphere(ColliderHandle handle, float radius) {
    ColliderRecord& collider = _impl->Collider(handle);
    // The kind of shape is compared too, because a collider that became a box keeps its old radius
    // and could match by accident.
    if (collider.shape == ColliderShape::Sphere && collider.radius == std::abs(radius)) {
        return;
    }
    collider.shape = ColliderShape::Sphere;
    collider.radius = std::abs(radius);
    collider.triggerDirty = true;
    if (!collider.isTrigger) {
        DropSolid(*_impl, collider);
        PlaceSolid(*_impl, collider);
    }
}

// The pose is relative to the body for an attached collider and in world space for a static one.
void PhysicsSimulation::SetColliderPose(ColliderHandle handle, const PhysicsPose& pose) {
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    collider.pose = pose;
    collider.triggerDirty = true;
    if (collider.isTrigger) {
        return;
    }
    if (collider.body != NONE) {
        // Moving the one child within the compound is tried first; the whole shape is rebuilt if
        // that reports failure.
        if (!s.MoveCompoundChild(s.bodies[collider.body], handle.index)) {
            s.RebuildBodyShape(s.bodies[collider.body]);
        }
    } else if (collider.staticObject) {
        collider.staticObject->setWorldTransform(ToBt(pose));
        s.UpdateProxyBounds(*collider.staticObject);
        s.NoteStillChange(*collider.staticObject);
    }
}

void PhysicsSimulation::SetColliderLayer(ColliderHandle handle, int layer) {
    CheckLayer(layer);
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    collider.layer = layer;
    collider.triggerDirty = true;
    // A static collider's own layer decides its contacts, so it is packed again and its pairs are
    // redone. Contacts of an attached solid go by the body's layer, which does not change here.
    if (collider.staticObject) {
        s.Pack(*collider.staticObject, Motion::Held, layer, true);
        s.Recollide(*collider.staticObject);
        s.NoteStillChange(*collider.staticObject);
    } else if (collider.body != NONE) {
        s.NoteStillChange(*s.bodies[collider.body].rigidBody);
    }
}

void PhysicsSimulation::SetColliderTrigger(ColliderHandle handle, bool isTrigger) {
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    if (collider.isTrigger == isTrigger) {
        return;
    }
    collider.triggerDirty = true;
    if (isTrigger) {
        // Set before DropSolid, so the rebuilt body shape already leaves this collider out.
        collider.isTrigger = true;
        DropSolid(s, collider);
        AddTrigger(s, handle.index);
    } else {
        RemoveTrigger(s, handle.index);
        // Cleared before PlaceSolid for the opposite reason: the rebuild must count the collider
        // as solid again.
        collider.isTrigger = false;
        PlaceSolid(s, collider);
    }
}

// Moves a collider to another body, or makes it static when the body handle is null. The old solid
// shape is removed completely before the new one is placed; a trigger changes just its link and
// pose and keeps its place in the trigger list.
void PhysicsSimulation::AttachCollider(ColliderHandle handle, BodyHandle bodyHandle,
                                       const PhysicsPose& pose) {
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    if (!bodyHandle.IsNull()) {
        (void)s.Body(bodyHandle);
    }
    // Remembered because the link is cleared before the old body is rebuilt without this collider.
    const std::uint32_t oldBody = collider.body;
    DetachFromBody(s, collider, handle.index);
    if (!collider.isTrigger) {
        if (oldBody != NONE) {
            collider.body = NONE;
            s.RebuildBodyShape(s.bodies[oldBody]);
        } else if (collider.staticObject) {
            s.RemoveProxy(*collider.staticObject);
            collider.staticObject.reset();
        }
    }
    collider.body = bodyHandle.IsNull() ? NONE : bodyHandle.index;
    collider.pose = pose;
    collider.triggerDirty = true;
    if (collider.body != NONE) {
        // Listed before PlaceSolid below, so the new body's rebuild includes it.
        s.bodies[collider.body].colliders.push_back(handle.index);
    }
    if (!collider.isTrigger) {
        PlaceSolid(s, collider);
    }
}

BodyHandle PhysicsSimulation::GetColliderBody(ColliderHandle handle) const {
    const ColliderRecord& collider = _impl->Collider(handle);
    return collider.body == NONE ? BodyHandle{} : _impl->HandleOfBody(collider.body);
}

PhysicsPose PhysicsSimulation::GetColliderWorldPose(ColliderHandle handle) const {
    return _impl->ColliderWorldPose(_impl->Collider(handle));
}

bool PhysicsSimulation::IsTrigger(ColliderHandle handle) const {
    return _impl->Collider(handle).isTrigger;
}
int PhysicsSimulation::GetColliderLayer(ColliderHandle handle) const {
    return _impl->Collider(handle).layer;
}
void* PhysicsSimulation::GetColliderUserData(ColliderHandle handle) const {
    return _impl->Collider(handle).userData;
}

// =============================================================================================
// [SECTION] Figures and bulk removal

void PhysicsSimulation::BeginBulkRemoval() {
    class RemoveAll : public btOverlapCallback {
    public:
        // Returning true tells Bullet's pair cache to delete the pair, so walking all pairs with
        // this callback empties the cache.
        bool processOverlap(btBroadphasePair&) override { return true; }
    };
    _impl->FlushFixedProxies(); // pairs of new proxies go too
    RemoveAll removeAll;
    _impl->broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&removeAll,
                                                                             _impl->dispatcher.get());
    // While this is raised, DestroyCollider and DestroyBodyAndColliders skip their own search for
    // bodies resting above, which would be wasted on things about to go as well.
    _impl->recollideAll = true;
}

PhysicsSimulation::Stats PhysicsSimulation::GetStats() const {
    const physics_detail::SimulationImpl& s = *_impl;
    Stats stats;
    // Records are kept after use, so live ones are the total less the free slots: 10 records with
    // 3 free means 7 bodies. Colliders are counted the same way.
    stats.bodies = static_cast<int>(s.bodies.size() - s.freeBodies.size());
    stats.movingBodies = static_cast<int>(s.moving.size());
    stats.kinematicBodies = s.kinematicCount;
    stats.heldBodies = s.heldCount;
    stats.restingBodies = s.restingCount;
    stats.colliders = static_cast<int>(s.colliders.size() - s.freeColliders.size());
    stats.triggers = static_cast<int>(s.triggers.size());
    stats.contactPairs = s.broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
    stats.manifolds = s.dispatcher->getNumManifolds();
    stats.dynamicTreeProxies = s.broadphase->m_sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves;
    // New still proxies count where they are about to go.
    stats.fixedTreeProxies =
        s.broadphase->m_sets[btDbvtBroadphase::FIXED_SET].m_leaves + static_cast<int>(s.pendingFixed.size());
    return stats;
}

} // namespace engine
