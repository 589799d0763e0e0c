/*
 * Joins scene components to a PhysicsSimulation: rigid bodies and colliders wait in two queues
 * until Sync gives them simulation handles, bodies first so that colliders find their owner ready.
 * From then on the handle leads from a component into the simulation, and the userData pointer
 * stored there leads back. A fixed step carries the game's moves into the simulation, syncs,
 * steps, writes moved bodies back and then delivers trigger events. A ray cast runs the first two
 * stages before it asks the simulation. Queues and userData hold raw pointers, so a component must
 * go through Remove before it is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

constexpr const char* SETTINGS_FILE = "physics/world.json";
constexpr const char* MATRIX_FILE = "physics/layers.json";

// Leaves scale out, as a simulation pose has none; Describe works scale into the shape sizes
// instead.
PhysicsPose WorldPose(const Transform& transform) {
    return {transform.GetPosition(), transform.GetRotation()};
}

// `pose` seen from `frame`.
PhysicsPose Relative(const PhysicsPose& frame, const PhysicsPose& pose) {
    // The conjugate is the inverse only for a unit quaternion, so the frame's rotation must be
    // normalized. Example: with a frame at (10, 0, 0) turned 90 degrees about Y, a point at (10,
    // 0, -2) has the offset (0, 0, -2) and comes out as (2, 0, 0).
    const glm::quat inverse = glm::conjugate(frame.rotation);
    return {inverse * (pose.position - frame.position), glm::normalize(inverse * pose.rotation)};
}

// Calls `hook` on every component of `object` while `alive` holds; by index, since a callback
// may add or destroy components.
template <class Alive, class Hook>
void CallComponents(SceneObject& object, const Alive& alive, const Hook& hook) {
    // alive() is asked before the size, so the object is not touched again once a callback has
    // made it fail. The size is read afresh every round, so a component appended by a callback is
    // called too.
    for (std::size_t i = 0; alive() && i < object.GetAllComponents().size(); ++i) {
        Component& component = *object.GetAllComponents()[i];
        if (!component.IsDestroyed()) {
            hook(component);
        }
    }
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine, PhysicsSettings settings, LayerCollisionMatrix matrix)
    : _engine(&engine), _simulation(std::make_unique<PhysicsSimulation>(settings, std::move(matrix))) {}

PhysicsWorld::~PhysicsWorld() = default;

// Both files are optional. Without a settings file the defaults stand, with the engine's fixed
// step filled in; a file's result replaces the whole struct, that step included. A missing matrix
// file leaves a default matrix.
std::unique_ptr<PhysicsWorld> PhysicsWorld::FromAssets(Engine& engine) {
    Resources& resources = engine.GetResources();
    PhysicsSettings settings;
    settings.fixedDeltaTime = engine.GetTime().fixedDeltaTime;
    if (resources.HasAsset(SETTINGS_FILE)) {
        settings = PhysicsSettings::FromJson(resources.LoadJson(SETTINGS_FILE),
                                             resources.AssetPath(SETTINGS_FILE).string());
    }
    LayerCollisionMatrix matrix;
    if (resources.HasAsset(MATRIX_FILE)) {
        matrix = LayerCollisionMatrix::FromJson(resources.LoadJson(MATRIX_FILE),
                                                resources.AssetPath(MATRIX_FILE).string());
    }
    return std::make_unique<PhysicsWorld>(engine, settings, std::move(matrix));
}

// =============================================================================================
// [SECTION] Components joining and leaving

void PhysicsWorld::QueueCollider(Collider& collider) {
    // _pendingSlot is the collider's index in _pendingColliders, or NOT_PENDING. It keeps a
    // collider from being queued twice and lets Unqueue find the entry without a search.
    if (collider._pendingSlot == Collider::NOT_PENDING) {
        collider._pendingSlot = _pendingColliders.size();
        _pendingColliders.push_back(&collider);
    }
}

void PhysicsWorld::Unqueue(Collider& collider) {
    if (collider._pendingSlot != Collider::NOT_PENDING) {
        // The entry is nulled, not erased, because the other queued colliders remember their
        // indices. With A, B, C queued, removing B leaves A, null, C and C's slot 2 stays right;
        // Sync skips the null.
        _pendingColliders[collider._pendingSlot] = nullptr;
        collider._pendingSlot = Collider::NOT_PENDING;
    }
}

// Takes the collider out of the simulation but keeps it joined to this world: the next Sync looks
// up its owner again and creates it under a new handle. Trigger events that still name the old
// handle are then skipped.
void PhysicsWorld::DropCollider(Collider& collider) {
    if (!collider._handle.IsNull()) {
        _simulation->DestroyCollider(collider._handle);
        collider._handle = {};
    }
    collider._body = nullptr;
    QueueCollider(collider);
}

void PhysicsWorld::Add(Collider& collider) {
    collider._world = this;
    // Nothing is created yet. Waiting for Sync lets a body added after its collider still become
    // the owner.
    QueueCollider(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    // Must happen even when there is no handle yet, or Sync would later reach a collider that has
    // left.
    Unqueue(collider);
    if (!collider._handle.IsNull()) {
        _simulation->DestroyCollider(collider._handle);
        collider._handle = {};
    }
    collider._body = nullptr;
    collider._world = nullptr;
}

void PhysicsWorld::Add(Rigidbody& body) {
    // Set at once, before a handle exists: FindOwner goes by _world, so colliders can already be
    // matched to a queued body.
    body._world = this;
    if (body._pendingSlot == Rigidbody::NOT_PENDING) {
        body._pendingSlot = _pendingBodies.size();
        _pendingBodies.push_back(&body);
    }
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body._pendingSlot != Rigidbody::NOT_PENDING) {
        _pendingBodies[body._pendingSlot] = nullptr;
        body._pendingSlot = Rigidbody::NOT_PENDING;
    }
    if (!body._handle.IsNull()) {
        // Its colliders find their new owner (a body further up, or none) at the next sync, queued
        // in the order of the tree, as they joined. A single one (a piece's) needs no walk.
        const std::vector<ColliderHandle> attached = _simulation->GetBodyColliders(body._handle);
        // Only forgets the handle and queues the collider again. The simulation's colliders are
        // still there at this point and go together with the body in DestroyBodyAndColliders
        // below.
        const auto requeue = [this](Collider& collider) {
            collider._handle = {};
            collider._body = nullptr;
            QueueCollider(collider);
        };
        if (attached.size() == 1) {
            requeue(*static_cast<Collider*>(_simulation->GetColliderUserData(attached[0])));
        } else if (!attached.empty()) {
            for (Collider* collider : body.GetSceneObject().GetComponentsInChildren<Collider>(true)) {
                // The subtree may also hold colliders of a body further down; those keep their
                // owner and handle.
                if (collider->_body == &body) {
                    requeue(*collider);
                }
            }
        }
        // Saved while the handle is still valid. CreateBody starts from these fields, so a body
        // that leaves and joins again carries on at the same speed.
        body._velocity = _simulation->GetVelocity(body._handle);
        body._angularVelocity = _simulation->GetAngularVelocity(body._handle);
        _simulation->DestroyBodyAndColliders(body._handle);
        body._handle = {};
    }
    body._world = nullptr;
}

// Sends the current size and pose to an existing collider, relative to the owner it already has.
// It does not look for a new owner; FollowMovedTree checks that first. A collider still queued
// needs nothing, since Describe reads its values when it is created.
void PhysicsWorld::Reshape(Collider& collider) {
    if (collider._handle.IsNull()) {
        return;
    }
    const ColliderDesc desc = Describe(collider, collider._body);
    if (desc.shape == ColliderShape::Box) {
        _simulation->SetColliderBox(collider._handle, desc.halfExtents);
    } else {
        _simulation->SetColliderSphere(collider._handle, desc.radius);
    }
    _simulation->SetColliderPose(collider._handle, desc.pose);
}

void PhysicsWorld::Retrigger(Collider& collider) {
    if (!collider._handle.IsNull()) {
        _simulation->SetColliderTrigger(collider._handle, collider._isTrigger);
    }
}

Rigidbody* PhysicsWorld::FindOwner(const Collider& collider) {
    // Walks the components in place: this runs for every collider that joins or moves. The cast
    // remembers its answer per type, so a piece's other components cost no failed dynamic_cast.
    for (const Transform* t = &collider.GetTransform(); t != nullptr; t = t->GetParent()) {
        for (const auto& component : t->GetSceneObject().GetAllComponents()) {
            auto* body = detail::CastComponent<Rigidbody>(component.get());
            // A body with a null handle counts too, as long as it has joined; CreateCollider
            // creates such an owner on the spot. Remove clears _world, which makes the search pass
            // on to a body further up.
            if (body != nullptr && !body->IsDestroyed() && body->_world != nullptr) {
                return body;
            }
        }
    }
    return nullptr;
}

// Builds the description used both to create a collider and to reshape it. With an owner the pose
// is relative to the owner's transform, otherwise it is the world pose. The owner must already
// have its handle: a description with a null body means a static collider, and the relative pose
// would then be taken as a world pose.
ColliderDesc PhysicsWorld::Describe(const Collider& collider, Rigidbody* owner) const {
    const Transform& transform = collider.GetTransform();
    ColliderDesc desc;
    desc.shape = collider.GetShape();
    collider.DescribeShape(transform.GetLossyScale(), desc.halfExtents, desc.radius);
    if (owner != nullptr && &owner->GetSceneObject() == &collider.GetSceneObject() &&
        collider._center == glm::vec3(0.0f)) {
        desc.pose = {}; // a piece's own box: exactly its body's pose, without walking the parents
    } else {
        // TransformPoint moves the centre into the world, and Relative then takes off only the
        // owner's position and rotation, so the offset stays in world units.
        const PhysicsPose world{transform.TransformPoint(collider._center), transform.GetRotation()};
        desc.pose = owner != nullptr ? Relative(WorldPose(owner->GetTransform()), world) : world;
    }
    desc.isTrigger = collider._isTrigger;
    desc.layer = collider.GetSceneObject().GetLayer();
    desc.body = owner != nullptr ? owner->_handle : BodyHandle{};
    // The way back from a handle to the component, read when a body leaves, when triggers are
    // dispatched and for ray hits. The const_cast is needed because userData is a plain void
    // pointer.
    desc.userData = const_cast<Collider*>(&collider);
    return desc;
}

// Leaves the pending queue alone: callers clear the body's slot themselves, Sync before the call
// and CreateCollider after it.
void PhysicsWorld::CreateBody(Rigidbody& body) {
    BodyDesc desc;
    desc.pose = WorldPose(body.GetTransform());
    desc.mass = body._mass;
    desc.drag = body._drag;
    desc.angularDrag = body._angularDrag;
    desc.useGravity = body._useGravity;
    desc.isKinematic = body._isKinematic;
    desc.constraints = body._constraints;
    desc.velocity = body._velocity;
    desc.angularVelocity = body._angularVelocity;
    desc.layer = body.GetSceneObject().GetLayer();
    desc.userData = &body;
    body._handle = _simulation->CreateBody(desc);
    // Colliders below that belonged to a body further up (or to none) now belong to this one. A
    // scene's first sync creates every body before any collider: then there is none to look for.
    if (_simulation->GetStats().colliders == 0) {
        return;
    }
    for (Collider* collider : body.GetSceneObject().GetComponentsInChildren<Collider>(true)) {
        // FindOwner returns the nearest body, so colliders below another joined body in between
        // are left with that one. The dropped ones land at the end of the collider queue, which
        // Sync has yet to finish, so they come back in the same sync.
        if (!collider->_handle.IsNull() && collider->_body != &body && FindOwner(*collider) == &body) {
            DropCollider(*collider);
        }
    }
}

void PhysicsWorld::CreateCollider(Collider& collider) {
    Rigidbody* owner = FindOwner(collider);
    if (owner != nullptr && owner->_handle.IsNull()) {
        CreateBody(*owner); // queued behind the collider; it may as well join now
        if (owner->_pendingSlot != Rigidbody::NOT_PENDING) {
            _pendingBodies[owner->_pendingSlot] = nullptr;
            owner->_pendingSlot = Rigidbody::NOT_PENDING;
        }
    }
    // Stored so that later moves can compare it with FindOwner and notice a change of owner.
    collider._body = owner;
    collider._handle = _simulation->CreateCollider(Describe(collider, owner));
}

void PhysicsWorld::Sync() {
    // By index: joining may queue more colliders.
    for (std::size_t i = 0; i < _pendingBodies.size(); ++i) {
        if (Rigidbody* body = _pendingBodies[i]) {
            _pendingBodies[i] = nullptr;
            // Entry and slot are reset before the body is created, so no component keeps an index
            // into a list that is about to be cleared. The collider loop below does the same.
            body->_pendingSlot = Rigidbody::NOT_PENDING;
            CreateBody(*body);
        }
    }
    _pendingBodies.clear();
    // Runs after all queued bodies, as creating them may drop colliders into this queue.
    for (std::size_t i = 0; i < _pendingColliders.size(); ++i) {
        if (Collider* collider = _pendingColliders[i]) {
            _pendingColliders[i] = nullptr;
            collider->_pendingSlot = Collider::NOT_PENDING;
            CreateCollider(*collider);
        }
    }
    _pendingColliders.clear();
}

// =============================================================================================
// [SECTION] The step

void PhysicsWorld::FollowMovedTree(Transform& transform) {
    // Walks the whole subtree, since a moved parent changes the world pose of everything below it.
    // When a parent and its child are both in the moved list, the child is reached twice; the
    // stamp makes the second visit do nothing. One visit is enough because the transforms already
    // hold their final poses.
    SceneObject& object = transform.GetSceneObject();
    for (Rigidbody* body : object.GetComponents<Rigidbody>()) {
        if (!body->_handle.IsNull() && body->_syncStamp != _syncStamp) {
            body->_syncStamp = _syncStamp;
            _simulation->SetBodyPose(body->_handle, WorldPose(transform));
        }
    }
    for (Collider* collider : object.GetComponents<Collider>()) {
        // Without a handle the collider is still queued and will be created from its current
        // transform.
        if (collider->_handle.IsNull() || collider->_syncStamp == _syncStamp) {
            continue;
        }
        collider->_syncStamp = _syncStamp;
        if (FindOwner(*collider) != collider->_body) {
            DropCollider(*collider); // moved under another body
            continue;
        }
        // A collider on its body's own object follows the body pose set above. A static one has a
        // world pose to update, and one on a child object may have shifted against its body.
        if (collider->_body == nullptr || &collider->_body->GetSceneObject() != &object) {
            Reshape(*collider);
        }
    }
    for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
        FollowMovedTree(transform.GetChild(i));
    }
}

void PhysicsWorld::FollowMoves() {
    // A new stamp makes every component count as not yet visited in this pass.
    ++_syncStamp;
    std::vector<Transform*>& moved = _movedScratch;
    _engine->TakeMovedTransforms(moved);
    // A freshly built scene moved thousands of transforms before anything joined the simulation.
    const PhysicsSimulation::Stats stats = _simulation->GetStats();
    // Skipping loses no move: no component has a handle yet, and Sync reads the transforms as they
    // stand.
    if (stats.bodies == 0 && stats.colliders == 0) {
        return;
    }
    for (Transform* transform : moved) {
        FollowMovedTree(*transform);
    }
    moved.clear();
}

// Covers bodies that came to rest in this very step, because the simulation lists moved bodies
// before it puts any to rest. Members of a cluster are listed one by one, so each gets its own
// pose.
void PhysicsWorld::WriteBack() {
    for (const BodyHandle handle : _simulation->GetMovedBodies()) {
        auto* body = static_cast<Rigidbody*>(_simulation->GetBodyUserData(handle));
        const PhysicsPose pose = _simulation->GetBodyPose(handle);
        body->GetTransform().SetPoseFromPhysics(pose.position, pose.rotation);
    }
}

void PhysicsWorld::DispatchTriggers() {
    _dispatching = _simulation->GetTriggerEvents();
    for (const TriggerEvent& event : _dispatching) {
        const ColliderHandle a = event.trigger;
        const ColliderHandle b = event.other;
        // Both colliders must still exist under the same handles. A callback, of this event or an
        // earlier one, may destroy either, so this is asked again between calls and the pair is
        // given up as soon as it fails.
        const auto alive = [this, a, b] { return _simulation->IsAlive(a) && _simulation->IsAlive(b); };
        if (!alive()) {
            continue;
        }
        auto* first = static_cast<Collider*>(_simulation->GetColliderUserData(a));
        auto* second = static_cast<Collider*>(_simulation->GetColliderUserData(b));
        // Each side hears of the other: its own object, then its body's object when that differs.
        const auto deliver = [&](Collider& self, Collider& other) {
            const auto call = [&](Component& component) {
                if (event.entered) {
                    component.OnTriggerEnter(other);
                } else {
                    component.OnTriggerExit(other);
                }
            };
            CallComponents(self.GetSceneObject(), alive, call);
            if (!alive()) {
                return;
            }
            Rigidbody* body = self.GetAttachedRigidbody();
            if (body != nullptr && &body->GetSceneObject() != &self.GetSceneObject()) {
                // Taken before the calls, so that bodyAlive can test the handle without touching a
                // Rigidbody that a callback may have destroyed.
                const BodyHandle bodyHandle = body->GetHandle();
                const auto bodyAlive = [&] { return alive() && _simulation->IsAlive(bodyHandle); };
                CallComponents(body->GetSceneObject(), bodyAlive, call);
            }
        };
        // The trigger's side hears first; the other side hears only if both colliders outlived
        // those callbacks.
        deliver(*first, *second);
        if (alive()) {
            deliver(*second, *first);
        }
    }
    _dispatching.clear();
}

// The order matters. FollowMoves drops colliders that changed owner and Sync creates them again,
// so both come before the step. WriteBack precedes the callbacks so that they see transforms
// matching the overlaps just found.
void PhysicsWorld::FixedStep(float deltaTime) {
    FollowMoves();
    Sync();
    _simulation->Step(deltaTime);
    WriteBack();
    DispatchTriggers();
}

// The layer is stored twice: the body's filters solid contacts, the collider's filters triggers
// and ray hits. Children are not touched, since a collider takes the layer of its own object.
// Components without a handle pick the layer up when they are created.
void PhysicsWorld::OnLayerChanged(SceneObject& object) {
    const int layer = object.GetLayer();
    for (Rigidbody* body : object.GetComponents<Rigidbody>()) {
        if (!body->_handle.IsNull()) {
            _simulation->SetBodyLayer(body->_handle, layer);
        }
    }
    for (Collider* collider : object.GetComponents<Collider>()) {
        if (!collider->_handle.IsNull()) {
            _simulation->SetColliderLayer(collider->_handle, layer);
        }
    }
}

void PhysicsWorld::OnSceneUnloading(Scene& /*scene*/) {
    // Thousands of pieces are about to leave one by one; without their contact pairs each leaves
    // at once. What stays finds its pairs again at the next step.
    _simulation->BeginBulkRemoval();
}

std::optional<PhysicsRaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                       float maxDistance, std::uint32_t layerMask,
                                                       bool hitTriggers) {
    // A tap must meet what is drawn: moves the game made since the last step count now, not at the
    // next step (a block placed at level set-up and tapped in the same frame).
    FollowMoves();
    Sync();
    // The direction need not be a unit vector, as the simulation normalizes it: (0, 0, -5) with a
    // maxDistance of 10 reaches 10 units, not 50. A zero direction or a negative maxDistance finds
    // nothing.
    const auto hit = _simulation->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!hit) {
        return std::nullopt;
    }
    return PhysicsRaycastHit{hit->point, hit->normal, hit->distance, static_cast<Collider*>(hit->userData)};
}

} // namespace engine
