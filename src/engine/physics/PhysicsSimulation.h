#pragma once
// The rigid-body world on Bullet, by handles: bodies, box and sphere colliders, fixed steps, trigger
// overlaps and ray casts. It knows nothing of scene objects; PhysicsWorld connects it to them.
//
// Costs: a body with all movement frozen, a body at rest and a static collider are not simulated
// at all (they only sit in the broadphase for others to meet), so a block of thousands of held
// pieces costs nothing per step. A moving body that stays slow for PhysicsSettings::restTime, and
// touches nothing fast, comes to rest. A body let go without a velocity (its constraints cleared,
// kinematic switched off, created still) rests at once if something holds it up, as a freed
// piece in the middle of a block is. A resting body moves again when the game gives it a velocity
// or moves it, when a moving body hits it hard enough, or when the body under it starts to move.
// Box bodies freed together that fill an aligned cell of their block and move alike are moved by
// one box body (a cluster) while they would move as one anyway: each stays a body of its own
// here, with its pose, velocity, rest, layer and drag, and is listed among the moved bodies on its
// own; a velocity, pose, layer, mass, constraint or collider change gives it back its own motion,
// and so does anything that would part the pieces: a hit, a landing, a contact that turns the
// cluster, a lean or a support no stack of separate pieces could stand (see
// detail/SimulationImpl.h). PhysicsSettings::clusters turns them off.
//
// Rules: colliders attached to a body move with it and their contacts use the body's layer; a
// static collider uses its own. Triggers overlap solid colliders and other triggers (never ones of
// their own body, never two static ones) when the layer matrix lets the layers meet.

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
class SimulationImpl;
}

class PhysicsSimulation {
public:
    explicit PhysicsSimulation(PhysicsSettings settings = {}, LayerCollisionMatrix matrix = {});
    ~PhysicsSimulation();
    PhysicsSimulation(const PhysicsSimulation&) = delete;
    PhysicsSimulation& operator=(const PhysicsSimulation&) = delete;

    [[nodiscard]] const PhysicsSettings& GetSettings() const;
    [[nodiscard]] const LayerCollisionMatrix& GetLayerMatrix() const;
    // Takes effect from the next step, for pairs already touching too.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    // Whether pieces freed from now on may share clusters (PhysicsSettings::clusters); clusters
    // already formed go on until something parts them.
    void SetClustersEnabled(bool enabled);

    // -- bodies. Every call with a stale handle throws std::invalid_argument.
    [[nodiscard]] BodyHandle CreateBody(const BodyDesc& desc);
    // The body's colliders stay where they are, as static colliders.
    void DestroyBody(BodyHandle body);
    // Destroys the body and every collider attached to it, as DestroyCollider on each and then
    // DestroyBody would, without rebuilding the body's shape once per collider.
    void DestroyBodyAndColliders(BodyHandle body);
    // The colliders attached to the body, in the order they were attached.
    [[nodiscard]] std::vector<ColliderHandle> GetBodyColliders(BodyHandle body) const;
    [[nodiscard]] bool IsAlive(BodyHandle body) const;
    [[nodiscard]] PhysicsPose GetBodyPose(BodyHandle body) const;
    // Teleports; a resting body wakes.
    void SetBodyPose(BodyHandle body, const PhysicsPose& pose);
    void SetBodyLayer(BodyHandle body, int layer);
    void SetMass(BodyHandle body, float mass);
    void SetDrag(BodyHandle body, float drag);               // velocity lost per second, as a fraction
    void SetAngularDrag(BodyHandle body, float angularDrag); // the same for spin
    void SetUseGravity(BodyHandle body, bool useGravity);
    void SetKinematic(BodyHandle body, bool isKinematic);
    // FreezeAll holds a dynamic body in place; clearing it lets the body move from its pose.
    void SetConstraints(BodyHandle body, RigidbodyConstraints constraints);
    [[nodiscard]] RigidbodyConstraints GetConstraints(BodyHandle body) const;
    [[nodiscard]] glm::vec3 GetVelocity(BodyHandle body) const;
    [[nodiscard]] glm::vec3 GetAngularVelocity(BodyHandle body) const;
    // Ignored for kinematic and held bodies; frozen axes keep no velocity.
    void SetVelocity(BodyHandle body, const glm::vec3& velocity);
    void SetAngularVelocity(BodyHandle body, const glm::vec3& angularVelocity);
    // Adds to the velocity whatever the mass.
    void AddVelocityChange(BodyHandle body, const glm::vec3& deltaVelocity);
    [[nodiscard]] bool IsResting(BodyHandle body) const;
    // True while the solver moves the body (not held, resting or kinematic).
    [[nodiscard]] bool IsMoving(BodyHandle body) const;
    void WakeUp(BodyHandle body);
    [[nodiscard]] void* GetBodyUserData(BodyHandle body) const;

    // -- colliders. Every call with a stale handle throws std::invalid_argument.
    [[nodiscard]] ColliderHandle CreateCollider(const ColliderDesc& desc);
    // Ends the collider's trigger overlaps without exit events.
    void DestroyCollider(ColliderHandle collider);
    [[nodiscard]] bool IsAlive(ColliderHandle collider) const;
    void SetColliderBox(ColliderHandle collider, const glm::vec3& halfExtents);
    void SetColliderSphere(ColliderHandle collider, float radius);
    // Relative to its body, or the world pose of a static collider.
    void SetColliderPose(ColliderHandle collider, const PhysicsPose& pose);
    void SetColliderLayer(ColliderHandle collider, int layer);
    void SetColliderTrigger(ColliderHandle collider, bool isTrigger);
    // Moves the collider onto `body` with `pose` relative to it; a null body makes it static with
    // `pose` as its world pose.
    void AttachCollider(ColliderHandle collider, BodyHandle body, const PhysicsPose& pose);
    [[nodiscard]] BodyHandle GetColliderBody(ColliderHandle collider) const;
    [[nodiscard]] PhysicsPose GetColliderWorldPose(ColliderHandle collider) const;
    [[nodiscard]] bool IsTrigger(ColliderHandle collider) const;
    [[nodiscard]] int GetColliderLayer(ColliderHandle collider) const;
    [[nodiscard]] void* GetColliderUserData(ColliderHandle collider) const;

    // -- stepping
    // One fixed step: contacts and the solver, rest and wake, then trigger overlaps.
    void Step(float deltaTime);
    // Trigger overlaps begun or ended in the last step, by the trigger's creation order and then
    // the other collider's.
    [[nodiscard]] const std::vector<TriggerEvent>& GetTriggerEvents() const;
    // Bodies the last step moved (their poses are to be written back).
    [[nodiscard]] const std::vector<BodyHandle>& GetMovedBodies() const;

    // -- queries
    // The nearest solid collider (and trigger, when hitTriggers) on a layer of `layerMask` that
    // the ray meets within maxDistance; `direction` need not have unit length.
    [[nodiscard]] std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance = UNLIMITED_DISTANCE,
                                                    std::uint32_t layerMask = ALL_LAYERS_MASK,
                                                    bool hitTriggers = true) const;

    // -- bulk removal
    // Forgets every contact pair at once, so that destroying thousands of objects afterwards does
    // not walk the pair list once each. Pairs of what survives are found again at the next step.
    void BeginBulkRemoval();

    struct Stats {
        int bodies = 0;
        int movingBodies = 0;
        int kinematicBodies = 0;
        int heldBodies = 0;
        int restingBodies = 0;
        // Boxes of pieces freed together, and the pieces they carry (not counted as moving or
        // resting themselves; movingBodies and restingBodies count the clusters).
        int clusters = 0;
        int clusteredBodies = 0;
        // Clusters made and given back to their pieces since the simulation began.
        long long clustersFormed = 0;
        long long clustersBroken = 0;
        int colliders = 0;
        int triggers = 0;
        int contactPairs = 0;
        int manifolds = 0;
        // Broadphase proxies in its tree of lately moved objects and in its tree of still ones.
        int dynamicTreeProxies = 0;
        int fixedTreeProxies = 0;
    };
    [[nodiscard]] Stats GetStats() const;

    // How the pieces the game freed (a held body whose constraints were cleared) have moved since:
    // over every such body still alive, the mean distance from where it was freed and the
    // standard deviation of where it is now (the root mean square distance from their mean).
    struct DebrisFigures {
        int pieces = 0;
        double meanTravel = 0.0;
        double spread = 0.0;
    };
    [[nodiscard]] DebrisFigures GetDebrisFigures() const;

private:
    std::unique_ptr<physics_detail::SimulationImpl> _impl;
};

} // namespace engine
