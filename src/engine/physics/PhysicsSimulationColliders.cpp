// PhysicsSimulation: the handle-based API for colliders (solid ones shape their body, or stand
// alone as static; triggers are tested by the step).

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

// =============================================================================================
// [SECTION] Colliders

namespace {

// Removes what represents the collider's solid shape (in its body's shape or its own object).
void DropSolid(physics_detail::SimulationImpl& s, ColliderRecord& collider) {
    // The whole body shape is rebuilt, not just this collider's part of it, so a caller that
    // removes the collider must first take it off the body's list or mark it as a trigger. The
    // static branch runs only when an object exists, and removes its proxy before freeing it.
    if (collider.body != NONE) {
        s.LeaveCluster(s.bodies[collider.body]);
        s.RebuildBodyShape(s.bodies[collider.body]);
    } else if (collider.staticObject) {
        s.RemoveProxy(*collider.staticObject);
        collider.staticObject.reset();
    }
}

// Makes the collider's solid shape count again after a change.
void PlaceSolid(physics_detail::SimulationImpl& s, ColliderRecord& collider) {
    if (collider.body != NONE) {
        s.LeaveCluster(s.bodies[collider.body]);
        s.RebuildBodyShape(s.bodies[collider.body]);
    } else {
        s.CreateStaticObject(collider);
    }
}

// Leaves collider.body as it was, so that the caller can still find the old body and rebuild its
// shape. The other colliders keep their order of attachment.
void DetachFromBody(physics_detail::SimulationImpl& s, ColliderRecord& collider, std::uint32_t index) {
    if (collider.body == NONE) {
        return;
    }
    auto& list = s.bodies[collider.body].colliders;
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
}

} // namespace

ColliderHandle PhysicsSimulation::CreateCollider(const ColliderDesc& desc) {
    physics_detail::CheckLayer(desc.layer);
    physics_detail::SimulationImpl& s = *_impl;
    // Looking the body up here makes a stale handle throw before a slot has been taken, so nothing
    // is left half made.
    if (!desc.body.IsNull()) {
        s.LeaveCluster(s.Body(desc.body));
    }
    std::uint32_t index = 0;
    // Freed slots are used again, last freed first. With slots 0 to 2 and slot 1 destroyed, the
    // next collider gets index 1 under a new generation, and the old handle to slot 1 stays dead.
    if (!s.freeColliders.empty()) {
        index = s.freeColliders.back();
        s.freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.colliders.size());
        s.colliders.emplace_back();
    }
    ColliderRecord& collider = s.colliders[index];
    collider.generation = physics_detail::NextGeneration(collider.generation);
    collider.alive = true;
    // Indexes are reused and so say nothing about age; this counter keeps the order of creation.
    collider.sequence = s.nextSequence++;
    collider.shape = desc.shape;
    // Signs are dropped, so (-1, 2, 3) is stored as (1, 2, 3).
    collider.halfExtents = glm::abs(desc.halfExtents);
    collider.radius = std::abs(desc.radius);
    collider.pose = desc.pose;
    collider.isTrigger = desc.isTrigger;
    collider.layer = desc.layer;
    collider.body = desc.body.IsNull() ? NONE : desc.body.index;
    collider.userData = desc.userData;
    // A reused slot must not bring along the overlaps or the test stamp of its former owner.
    collider.overlaps.clear();
    collider.triggerDirty = true;
    collider.testedStamp = 0;
    // Triggers are listed with the body too. A solid one has to be in the list before PlaceSolid
    // rebuilds the body's shape.
    if (collider.body != NONE) {
        s.bodies[collider.body].colliders.push_back(index);
    }
    if (collider.isTrigger) {
        s.AddTrigger(index);
    } else {
        PlaceSolid(s, collider);
    }
    return {index, collider.generation};
}

void PhysicsSimulation::DestroyCollider(ColliderHandle handle) {
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    // Done for triggers as well, while the collider still names its body.
    if (collider.body != NONE) {
        s.LeaveCluster(s.bodies[collider.body]);
    }
    if (!collider.isTrigger && collider.body != NONE && !s.recollideAll) {
        // While the body still has this shape: what stands on it must not stay floating.
        s.WakeRestingAbove(collider.body);
    }
    // Off the list first, then DropSolid: collider.body still names the body, whose shape is now
    // rebuilt without this collider.
    DetachFromBody(s, collider, handle.index);
    if (collider.isTrigger) {
        s.RemoveTrigger(handle.index);
    } else {
        DropSolid(s, collider);
    }
    // The generation is left alone here: the cleared flag is enough to make the handle stale, and
    // CreateCollider changes the generation when the slot is used again.
    collider.alive = false;
    collider.body = NONE;
    collider.userData = nullptr;
    collider.overlaps.clear();
    s.freeColliders.push_back(handle.index);
}

// The bounds test must come first, as it guards the two lookups. The generation tells a reused
// slot from the collider the handle was made for.
bool PhysicsSimulation::IsAlive(ColliderHandle handle) const {
    return handle.index < _impl->colliders.size() && _impl->colliders[handle.index].alive &&
           _impl->colliders[handle.index].generation == handle.generation;
}

void PhysicsSimulation::SetColliderBox(ColliderHandle handle, const glm::vec3& halfExtents) {
    ColliderRecord& collider = _impl->Collider(handle);
    // Compared without signs, as stored. An unchanged box returns before anything is rebuilt, so
    // its body also stays in its cluster.
    if (collider.shape == ColliderShape::Box && collider.halfExtents == glm::abs(halfExtents)) {
        return;
    }
    collider.shape = ColliderShape::Box;
    collider.halfExtents = glm::abs(halfExtents);
    collider.triggerDirty = true;
    if (!collider.isTrigger) {
        DropSolid(*_impl, collider);
        PlaceSolid(*_impl, collider);
    }
}

void PhysicsSimulation::SetColliderSphere(ColliderHandle handle, float radius) {
    ColliderRecord& collider = _impl->Collider(handle);
    // The shape is tested too, because a box record still carries a radius that could happen to
    // match.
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

void PhysicsSimulation::SetColliderPose(ColliderHandle handle, const PhysicsPose& pose) {
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    collider.pose = pose;
    collider.triggerDirty = true;
    if (collider.isTrigger) {
        return;
    }
    if (collider.body != NONE) {
        s.LeaveCluster(s.bodies[collider.body]);
        // Moving the one child in place is tried first; the full rebuild is the fallback when that
        // reports false.
        if (!s.MoveCompoundChild(s.bodies[collider.body], handle.index)) {
            s.RebuildBodyShape(s.bodies[collider.body]);
        }
    } else if (collider.staticObject) {
        // The transform goes in before the bounds are updated, since the bounds depend on it.
        collider.staticObject->setWorldTransform(ToBt(pose));
        s.UpdateProxyBounds(*collider.staticObject);
        s.NoteStillChange(*collider.staticObject);
    }
}

void PhysicsSimulation::SetColliderLayer(ColliderHandle handle, int layer) {
    physics_detail::CheckLayer(layer);
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    collider.layer = layer;
    collider.triggerDirty = true;
    // A static trigger has no object and no body, so for it the new layer and the dirty flag are
    // the whole change.
    if (collider.staticObject) {
        s.Pack(*collider.staticObject, Motion::Held, layer, true);
        s.Recollide(*collider.staticObject);
        s.NoteStillChange(*collider.staticObject);
    } else if (collider.body != NONE) {
        s.UpdateSolidLayers(s.bodies[collider.body]);
        s.NoteStillChange(*s.bodies[collider.body].rigidBody);
    }
}

void PhysicsSimulation::SetColliderTrigger(ColliderHandle handle, bool isTrigger) {
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    // Keeps a trigger from being added, or a solid shape from being placed, a second time.
    if (collider.isTrigger == isTrigger) {
        return;
    }
    collider.triggerDirty = true;
    if (isTrigger) {
        // The flag is set before DropSolid, so the body is rebuilt with this collider already
        // counted as a trigger, although it stays on the body's list.
        collider.isTrigger = true;
        DropSolid(s, collider);
        s.AddTrigger(handle.index);
    } else {
        s.RemoveTrigger(handle.index);
        // Cleared before PlaceSolid for the same reason, so that the rebuild finds a solid
        // collider.
        collider.isTrigger = false;
        PlaceSolid(s, collider);
    }
}

void PhysicsSimulation::AttachCollider(ColliderHandle handle, BodyHandle bodyHandle,
                                       const PhysicsPose& pose) {
    physics_detail::SimulationImpl& s = *_impl;
    ColliderRecord& collider = s.Collider(handle);
    // Both handles are looked up before anything changes, so a stale one throws and leaves the
    // collider where it was.
    if (!bodyHandle.IsNull()) {
        s.LeaveCluster(s.Body(bodyHandle));
    }
    if (collider.body != NONE) {
        s.LeaveCluster(s.bodies[collider.body]);
    }
    // Kept because collider.body is cleared before the old body is rebuilt. Moving a solid
    // collider from body 4 to body 7 rebuilds 4 without it, then 7 with it.
    const std::uint32_t oldBody = collider.body;
    DetachFromBody(s, collider, handle.index);
    if (!collider.isTrigger) {
        if (oldBody != NONE) {
            collider.body = NONE;
            s.RebuildBodyShape(s.bodies[oldBody]);
        } else if (collider.staticObject) {
            // Dropped even when the collider stays static; PlaceSolid then creates a new object at
            // the new pose.
            s.RemoveProxy(*collider.staticObject);
            collider.staticObject.reset();
        }
    }
    collider.body = bodyHandle.IsNull() ? NONE : bodyHandle.index;
    collider.pose = pose;
    collider.triggerDirty = true;
    // Added at the end of the list, so attaching a collider to its own body again makes it the
    // last one there.
    if (collider.body != NONE) {
        s.bodies[collider.body].colliders.push_back(handle.index);
    }
    if (!collider.isTrigger) {
        PlaceSolid(s, collider);
    }
}

BodyHandle PhysicsSimulation::GetColliderBody(ColliderHandle handle) const {
    const ColliderRecord& collider = _impl->Collider(handle);
    // The record holds only the body's index, so the full handle is made here; a static collider
    // gives a null handle.
    return collider.body == NONE ? BodyHandle{} : _impl->HandleOfBody(collider.body);
}

PhysicsPose PhysicsSimulation::GetColliderWorldPose(ColliderHandle handle) const {
    return _impl->ColliderWorldPose(_impl->Collider(handle));
}

bool PhysicsSimulation::IsTrigger(ColliderHandle handle) const {
    return _impl->Collider(handle).isTrigger;
}
// This is the collider's own layer, even while it is attached to a body whose layer its contacts
// use.
int PhysicsSimulation::GetColliderLayer(ColliderHandle handle) const {
    return _impl->Collider(handle).layer;
}
void* PhysicsSimulation::GetColliderUserData(ColliderHandle handle) const {
    return _impl->Collider(handle).userData;
}

} // namespace engine
