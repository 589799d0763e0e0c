// Bodies and colliders: the records behind the handles, their Bullet shapes, mass and factors, the
// motion state of each body and where things are. See the bodies part of SimulationImpl.h.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SimulationImpl.h"

namespace engine::physics_detail {

namespace {

// The live record a handle names; a stale or foreign handle is a programming error.
template <class Records, class Handle> auto& LiveRecord(Records& records, Handle handle, const char* what) {
    // The bounds check comes first, so an index past the end is never read. Slots are reused
    // through the free lists, so a live record alone proves nothing: the generation tells the
    // handle's own object from a later one in the same slot.
    if (handle.index >= records.size() || !records[handle.index].alive ||
        records[handle.index].generation != handle.generation) {
        throw std::invalid_argument(std::string("PhysicsSimulation: the ") + what + " handle names no live " +
                                    what);
    }
    return records[handle.index];
}

} // namespace

BodyRecord& SimulationImpl::Body(BodyHandle handle) {
    return LiveRecord(bodies, handle, "body");
}

const BodyRecord& SimulationImpl::Body(BodyHandle handle) const {
    return LiveRecord(bodies, handle, "body");
}

ColliderRecord& SimulationImpl::Collider(ColliderHandle handle) {
    return LiveRecord(colliders, handle, "collider");
}

const ColliderRecord& SimulationImpl::Collider(ColliderHandle handle) const {
    return LiveRecord(colliders, handle, "collider");
}

// Hands out a slot, recycled if one is free, and puts its record back to defaults. A recycled
// record still carries its last owner's values, so a field added to BodyRecord needs its reset
// here too. The body starts Held, without colliders and with the empty shape; SetMotion and
// RebuildBodyShape take it from there.
std::uint32_t SimulationImpl::AllocateBodyRecord() {
    std::uint32_t index = 0;
    if (!freeBodies.empty()) {
        index = freeBodies.back();
        freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(bodies.size());
        bodies.emplace_back();
    }
    BodyRecord& body = bodies[index];
    // A new generation makes LiveRecord refuse handles kept from the slot's previous use.
    body.generation = NextGeneration(body.generation);
    body.alive = true;
    body.sequence = nextSequence++;
    body.colliders.clear();
    body.solidCount = 0;
    body.mass = 1.0f;
    body.drag = 0.0f;
    body.angularDrag = 0.05f;
    body.useGravity = true;
    body.isKinematic = false;
    body.constraints = RigidbodyConstraints::None;
    body.layer = 0;
    body.restTimer = 0.0f;
    body.settleDue = false;
    body.movingSlot = NONE;
    body.userData = nullptr;
    body.isCluster = false;
    body.members.clear();
    body.cluster = NONE;
    body.inCluster = btTransform::getIdentity();
    body.mayCluster = false;
    body.pairsDue = false;
    body.solidLayers = 0;
    body.freed = false;
    // The state is written directly, not through SetMotion, so the count has to be raised by hand.
    // SetMotion lowers it again when the body leaves Held.
    body.motion = Motion::Held;
    ++heldCount;

    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, emptyShape.get());
    info.m_friction = settings.friction;
    info.m_restitution = settings.restitution;
    if (body.rigidBody) {
        // A freed record keeps its Bullet body: a level's thousands of pieces reuse the last level's
        // memory instead of going through the heap one by one.
        body.rigidBody->~btRigidBody();
        // Rebuilt in the same storage, so the unique_ptr goes on owning it and its address stays
        // the same. Nothing in Bullet may still refer to the old body at this point.
        new (body.rigidBody.get()) btRigidBody(info);
    } else {
        body.rigidBody = std::make_unique<btRigidBody>(info);
    }
    body.rigidBody->setUserIndex(static_cast<int>(ObjectKind::Body) << PACK_KIND_SHIFT);
    // The second user index leads from a Bullet object back to its record.
    body.rigidBody->setUserIndex2(static_cast<int>(index));
    // Only points that touch or dig in become solver rows: a pile's manifolds are full of points a
    // little apart, which Bullet would solve as well (they nearly halved a collapse's step).
    body.rigidBody->setContactProcessingThreshold(0.0f);
    ApplyMassAndFactors(body);
    PackBody(body);
    return index;
}

// Returns the one Bullet shape for this kind and size, made on first request. Colliders of equal
// size share it and `shapes` owns it, so a caller must neither delete it nor alter it for a single
// collider.
btCollisionShape* SimulationImpl::SharedShape(ColliderShape shape, const glm::vec3& halfExtents,
                                              float radius) {
    constexpr float MIN_SIZE = 1e-4f;
    std::tuple<int, float, float, float> key;
    if (shape == ColliderShape::Box) {
        // Signs are dropped and flat sides get a minimum: half extents (0.5, 0, -0.5) become (0.5,
        // 0.0001, 0.5). This happens before the lookup, so sizes that end up equal share a shape.
        const glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(MIN_SIZE));
        key = {0, h.x, h.y, h.z};
    } else {
        key = {1, std::max(std::abs(radius), MIN_SIZE), 0.0f, 0.0f};
    }
    auto& slot = shapes[key];
    if (!slot) {
        const float edge = 2.0f * (shape == ColliderShape::Box
                                       ? std::min({std::get<1>(key), std::get<2>(key), std::get<3>(key)})
                                       : std::get<1>(key));
        // The margin follows the thinnest shape made so far and never grows back, because its old
        // value is part of the upper limit. From 0.05, a box with a smallest half extent of 0.1
        // has an edge of 0.2 and brings it to 0.02; a later cube with edge 1 asks for 0.1 and
        // leaves it at 0.02.
        treeMargin = std::clamp(0.1f * edge, 0.002f, std::min(treeMargin, 0.05f));
        if (shape == ColliderShape::Box) {
            slot =
                std::make_unique<btBoxShape>(btVector3(std::get<1>(key), std::get<2>(key), std::get<3>(key)));
        } else {
            slot = std::make_unique<btSphereShape>(std::get<1>(key));
        }
    }
    return slot.get();
}

// Gives a collider without a body its own Bullet object. Its pose is then already a world pose.
// Shape, transform and packed data are set before AddProxy, since the broadphase bounds depend on
// shape and place.
void SimulationImpl::CreateStaticObject(ColliderRecord& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(SharedShape(collider.shape, collider.halfExtents, collider.radius));
    object->setWorldTransform(ToBt(collider.pose));
    object->setFriction(settings.friction);
    object->setRestitution(settings.restitution);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->forceActivationState(ISLAND_SLEEPING);
    object->setUserIndex(static_cast<int>(ObjectKind::StaticCollider) << PACK_KIND_SHIFT);
    // The index is worked out from the address, so the argument must be an element of `colliders`,
    // not a copy.
    object->setUserIndex2(static_cast<int>(&collider - colliders.data()));
    Pack(*object, Motion::Held, collider.layer, true);
    AddProxy(*object);
    NoteStillChange(*object);
    collider.staticObject = std::move(object);
}

namespace {

bool IsIdentity(const PhysicsPose& pose) {
    // A quaternion and its negative are the same rotation, hence the absolute value of w. The
    // tolerance lets turns below about 0.0028 radians count as none; the position must match
    // exactly.
    return pose.position == glm::vec3(0.0f) && std::abs(std::abs(pose.rotation.w) - 1.0f) < 1e-6f;
}

float DampingFor(float drag, float deltaTime) {
    // Drag takes drag * dt of the velocity each step; Bullet keeps (1 - damping)^dt of it.
    if (drag <= 0.0f) {
        return 0.0f;
    }
    // With drag 2 and a step of 0.02, keep is 0.96 and the result is 1 - 0.96^50, about 0.87.
    // Bullet then keeps 0.13^0.02 of the velocity, which is 0.96 again.
    const float keep = 1.0f - drag * deltaTime;
    // Drag of 50 or more at a step of 0.02 takes the whole velocity in one step. Leaving here also
    // keeps pow from getting a negative base.
    if (keep <= 0.0f) {
        return 1.0f;
    }
    return 1.0f - std::pow(keep, 1.0f / deltaTime);
}

btVector3 FactorOf(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    // A factor of 0 removes the solver's effect along or about that axis; 1 leaves it whole.
    return {HasConstraints(constraints, x) ? 0.0f : 1.0f, HasConstraints(constraints, y) ? 0.0f : 1.0f,
            HasConstraints(constraints, z) ? 0.0f : 1.0f};
}

} // namespace

// Chooses the Bullet shape from the body's solid colliders: the empty shape for none, the shared
// shape for one sitting exactly on the body, a compound otherwise. What depends on the shape is
// refreshed afterwards: layers, contact algorithms, inertia, bounds and pairs.
void SimulationImpl::RebuildBodyShape(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    // Counted in place: this runs for every piece of a block as it is built.
    int solidCount = 0;
    std::uint32_t firstSolid = NONE;
    for (std::uint32_t c : body.colliders) {
        if (!colliders[c].isTrigger) {
            firstSolid = solidCount == 0 ? c : firstSolid;
            ++solidCount;
        }
    }
    btCollisionShape* previous = rigidBody.getCollisionShape();
    // Remembered now because the old compound is destroyed further down. The type comparison tests
    // this flag first, so `previous` is not read once it points to a deleted compound.
    const bool wasCompound = body.compound != nullptr;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = emptyShape.get();
    // A shared shape cannot hold an offset. A single sphere at (0, 1, 0) therefore still needs a
    // compound with one child.
    if (solidCount == 1 && IsIdentity(colliders[firstSolid].pose)) {
        const ColliderRecord& only = colliders[firstSolid];
        shape = SharedShape(only.shape, only.halfExtents, only.radius);
    } else if (solidCount > 0) {
        // False leaves out the compound's own bounding tree; the count only reserves room.
        // Children are added in the order of body.colliders with triggers left out, and
        // MoveCompoundChild counts on that order.
        compound = std::make_unique<btCompoundShape>(false, solidCount);
        for (std::uint32_t c : body.colliders) {
            const ColliderRecord& child = colliders[c];
            if (!child.isTrigger) {
                compound->addChildShape(ToBt(child.pose),
                                        SharedShape(child.shape, child.halfExtents, child.radius));
            }
        }
        shape = compound.get();
    }
    // The Bullet body must point to the new shape before the next line frees the old compound.
    rigidBody.setCollisionShape(shape);
    body.compound = std::move(compound);
    body.solidCount = solidCount;
    UpdateSolidLayers(body);
    if (btBroadphaseProxy* proxy = rigidBody.getBroadphaseHandle()) {
        // A pair's contact algorithm is made for its two shape types; another type needs a new one.
        if (wasCompound || body.compound || previous->getShapeType() != shape->getShapeType()) {
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
        }
    }
    // Has to follow the shape change, because a moving body's inertia is calculated from its
    // shape.
    ApplyMassAndFactors(body);
    PackBody(body);
    // A still body gets its proxy with its first solid shape, already offered its pairs.
    if (!EnsureProxy(body)) {
        UpdateProxyBounds(rigidBody);
        if (!PairsWithFewMoving(rigidBody)) {
            Recollide(rigidBody); // a still body's bounds update has offered its pairs already
        }
    }
    NoteStillChange(rigidBody);
}

// Rebuilds the mask of layers on which the body, or a piece it carries as a cluster, has a solid
// collider. Layers 0 and 3 give 1 | 8 = 9. It starts from zero each time because a bit may stand
// for several colliders, so removing one collider does not tell whether its bit should go.
void SimulationImpl::UpdateSolidLayers(BodyRecord& body) {
    body.solidLayers = 0;
    const auto add = [this, &body](const BodyRecord& owner) {
        for (const std::uint32_t c : owner.colliders) {
            if (!colliders[c].isTrigger) {
                body.solidLayers |= 1u << colliders[c].layer;
            }
        }
    };
    add(body);
    for (const std::uint32_t m : body.members) {
        add(bodies[m]);
    }
    // A carried piece's layers are part of its cluster's mask, so a change here has to be passed
    // up.
    if (body.cluster != NONE) {
        UpdateSolidLayers(bodies[body.cluster]);
    }
}

// Moves one solid collider inside an existing compound, sparing a full rebuild. It returns false,
// with nothing changed, if the body has no compound, or if the collider is a trigger or not on
// this body.
bool SimulationImpl::MoveCompoundChild(BodyRecord& body, std::uint32_t colliderIndex) {
    if (!body.compound) {
        return false;
    }
    int child = 0;
    for (std::uint32_t c : body.colliders) {
        // Triggers have no child in the compound, so they must not advance the counter. With a
        // solid, a trigger and a solid in the list, the last one is child 1, not 2.
        if (colliders[c].isTrigger) {
            continue;
        }
        if (c == colliderIndex) {
            body.compound->updateChildTransform(child, ToBt(colliders[c].pose));
            UpdateProxyBounds(*body.rigidBody);
            NoteStillChange(*body.rigidBody); // still triggers look at it again
            return true;
        }
        ++child;
    }
    return false;
}

// Brings the Bullet body in line with the record's motion, mass, drag, constraints and gravity. It
// reads body.motion, so that must be set first. Bodies that are not Moving return early without
// factors or gravity; they get them when SetMotion makes them Moving.
void SimulationImpl::ApplyMassAndFactors(BodyRecord& body) {
    btRigidBody& rigidBody = *body.rigidBody;
    const float dt = settings.fixedDeltaTime;
    rigidBody.setDamping(DampingFor(body.drag, dt), DampingFor(body.angularDrag, dt));
    int flags = rigidBody.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.motion != Motion::Moving) {
        rigidBody.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        // Setting a mass of zero makes Bullet mark the body static, so the flags are read again;
        // writing back the earlier copy could lose that mark.
        flags = rigidBody.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (body.motion == Motion::Kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        rigidBody.setCollisionFlags(flags);
        rigidBody.updateInertiaTensor();
        return;
    }
    rigidBody.setCollisionFlags(flags);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    const btCollisionShape* shape = rigidBody.getCollisionShape();
    if (shape == emptyShape.get()) {
        // Without a solid shape there is nothing to calculate inertia from. The formula 2/5 * m *
        // r² gives 0.1 for a mass of 1, so the body can still turn.
        const float i = 0.4f * body.mass * 0.25f; // a ball of radius 0.5
        inertia = btVector3(i, i, i);
    } else {
        shape->calculateLocalInertia(body.mass, inertia);
    }
    rigidBody.setMassProps(body.mass, inertia);
    rigidBody.updateInertiaTensor();
    // A body as hard to turn about every axis (a cube, a ball) feels no gyroscopic torque: Bullet
    // would still solve for it, every body and step.
    const bool isotropic = inertia.x() == inertia.y() && inertia.y() == inertia.z();
    rigidBody.setFlags(isotropic ? rigidBody.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                                 : rigidBody.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rigidBody.setLinearFactor(FactorOf(body.constraints, RigidbodyConstraints::FreezePositionX,
                                       RigidbodyConstraints::FreezePositionY,
                                       RigidbodyConstraints::FreezePositionZ));
    rigidBody.setAngularFactor(FactorOf(body.constraints, RigidbodyConstraints::FreezeRotationX,
                                        RigidbodyConstraints::FreezeRotationY,
                                        RigidbodyConstraints::FreezeRotationZ));
    rigidBody.setFlags(rigidBody.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet stores gravity as a force, using the mass it has at that moment, so this must come
    // after setMassProps. The flag above keeps the world from replacing it with its own gravity.
    rigidBody.setGravity(body.useGravity ? ToBt(settings.gravity) : btVector3(0.0f, 0.0f, 0.0f));
}

// =============================================================================================
// [SECTION] Motion changes

Motion SimulationImpl::MotionFor(const BodyRecord& body) const {
    // Kinematic wins over constraints, even with everything frozen. Resting and Carried are not
    // returned here, because they do not follow from the body's settings alone.
    if (body.isKinematic) {
        return Motion::Kinematic;
    }
    if (HasConstraints(body.constraints, RigidbodyConstraints::FreezeAll)) {
        return Motion::Held;
    }
    return Motion::Moving;
}

// Takes a body from one motion state to another: out of the old state's list or count, then mass
// and factors, then into the new state, and last its broadphase pairs. Asking for the current
// state only cancels a pending settle.
void SimulationImpl::SetMotion(std::uint32_t bodyIndex, Motion motion) {
    BodyRecord& body = bodies[bodyIndex];
    body.settleDue = false;
    const Motion old = body.motion;
    if (old == motion) {
        return;
    }
    btRigidBody& rigidBody = *body.rigidBody;
    switch (old) {
    case Motion::Moving: {
        world->Delist(rigidBody);
        // The last entry fills the gap, so removal takes constant time but changes the order.
        // Removing body 4 from [4, 7, 9] gives [9, 7], and body 9 gets slot 0. If the body is
        // itself the last entry it briefly gets its own slot back, which is why NONE is written
        // afterwards. A loop over `moving` that changes states must expect this.
        const std::uint32_t slot = body.movingSlot;
        const std::uint32_t last = moving.back();
        moving[slot] = last;
        bodies[last].movingSlot = slot;
        moving.pop_back();
        body.movingSlot = NONE;
        break;
    }
    case Motion::Kinematic:
        world->Delist(rigidBody);
        --kinematicCount;
        break;
    case Motion::Held:
        --heldCount;
        break;
    case Motion::Resting:
        --restingCount;
        break;
    case Motion::Carried:
        --carriedCount;
        break;
    }
    // Set before the calls below, since ApplyMassAndFactors decides by it.
    body.motion = motion;
    body.restTimer = 0.0f;
    MarkTriggersDirty(body);
    ApplyMassAndFactors(body);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms. Making
    // them equal keeps an old pose from turning into a sudden speed.
    rigidBody.setInterpolationWorldTransform(rigidBody.getWorldTransform());
    switch (motion) {
    case Motion::Moving:
        // Keeps Bullet from putting the body to sleep by itself; rest is a motion state of this
        // simulation.
        rigidBody.forceActivationState(DISABLE_DEACTIVATION);
        rigidBody.setDeactivationTime(0.0f);
        world->Enlist(rigidBody, true);
        body.movingSlot = static_cast<std::uint32_t>(moving.size());
        moving.push_back(bodyIndex);
        // Freed (or woken) now: it may join the pieces freed with it in a cluster at the step.
        if ((old == Motion::Held || old == Motion::Resting) && !body.isCluster && !dissolving) {
            body.mayCluster = true;
            // Kept as a handle, not an index, so an entry whose body is freed before the step can
            // be recognised as stale.
            freshMoving.push_back(HandleOfBody(bodyIndex));
        }
        break;
    case Motion::Carried:
        // Its cluster's body moves it; FormClusters has taken its pairs away already.
        rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.forceActivationState(ISLAND_SLEEPING);
        RemoveProxyWithoutPairs(rigidBody);
        ++carriedCount;
        break;
    case Motion::Kinematic:
        rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.forceActivationState(DISABLE_DEACTIVATION);
        world->Enlist(rigidBody, false);
        ++kinematicCount;
        break;
    case Motion::Held:
    case Motion::Resting:
        // The velocity is lost on the way into stillness. A body woken later starts from zero, so
        // a velocity meant for it has to be set after it is Moving.
        rigidBody.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.forceActivationState(ISLAND_SLEEPING);
        ++(motion == Motion::Held ? heldCount : restingCount);
        break;
    }
    PackBody(body);
    NoteStillChange(rigidBody);
    // Pairs the filter refused in the old state may be wanted now; a new proxy has been offered its
    // pairs already. A piece freed to move waits for FormClusters: in a cluster it needs none.
    if (!EnsureProxy(body)) {
        if (motion == Motion::Moving && body.mayCluster) {
            // Only noted here, so pairs are not searched for a piece that may be carried by a
            // cluster a moment later.
            body.pairsDue = true;
        } else {
            Recollide(rigidBody);
        }
    }
}

// A carried piece is placed by its cluster, so its pose comes from there and not from its own
// Bullet transform. With an unrotated cluster at (10, 0, 0) and an offset of (0, 2, 0), the piece
// is at (10, 2, 0).
PhysicsPose SimulationImpl::BodyPose(const BodyRecord& body) const {
    if (body.cluster != NONE) {
        return ToGlm(bodies[body.cluster].rigidBody->getWorldTransform() * body.inCluster);
    }
    return ToGlm(body.rigidBody->getWorldTransform());
}

// A collider's pose is a world pose without a body and relative to the body with one. For a body
// at (5, 0, 0) turned 90 degrees about y, a collider at (1, 0, 0) lands at (5, 0, -1). Going
// through BodyPose makes this hold for carried pieces too.
PhysicsPose SimulationImpl::ColliderWorldPose(const ColliderRecord& collider) const {
    if (collider.body == NONE) {
        return collider.pose;
    }
    const PhysicsPose bodyPose = BodyPose(bodies[collider.body]);
    return {bodyPose.position + bodyPose.rotation * collider.pose.position,
            bodyPose.rotation * collider.pose.rotation};
}

WorldShape SimulationImpl::ColliderWorldShape(const ColliderRecord& collider) const {
    return PlaceShape(collider.shape, collider.halfExtents, collider.radius, ColliderWorldPose(collider));
}

} // namespace engine::physics_detail
