#pragma once
// The engine's physics system: keeps a PhysicsSimulation in step with the scene's Rigidbody and
// Collider components. Add it once: engine.AddSystem(PhysicsWorld::FromAssets(engine)); components
// find it with GetEngine().GetSystem<PhysicsWorld>().
//
// Each fixed step: the transforms the game moved move their bodies and colliders (a moved object
// moves everything below it), new components join, the simulation steps, moving bodies write
// their poses back, and trigger callbacks go out in the simulation's order. A callback may destroy
// objects, change layers or free bodies; what it destroys hears nothing more.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSimulation.h"

namespace engine {

class Engine;
class Rigidbody;
class Transform;

struct PhysicsRaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld(Engine& engine, PhysicsSettings settings = {}, LayerCollisionMatrix matrix = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Reads physics/world.json and physics/layers.json from the engine's assets; a missing file
    // keeps the defaults, a broken one throws std::runtime_error naming it.
    [[nodiscard]] static std::unique_ptr<PhysicsWorld> FromAssets(Engine& engine);

    [[nodiscard]] PhysicsSimulation& GetSimulation() { return *_simulation; }
    [[nodiscard]] const PhysicsSimulation& GetSimulation() const { return *_simulation; }

    // The nearest collider on a layer of `layerMask` along the ray (triggers too unless told), where
    // the transforms put them now: moves since the last step and newly enabled components count.
    [[nodiscard]] std::optional<PhysicsRaycastHit>
    Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = UNLIMITED_DISTANCE,
            std::uint32_t layerMask = ALL_LAYERS_MASK, bool hitTriggers = true);

    // Brings components enabled since the last step into the simulation. Steps and ray casts do
    // it themselves (and follow the game's moves first).
    void Sync();

    void FixedStep(float deltaTime) override;
    void OnLayerChanged(SceneObject& object) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Reshape(Collider& collider);
    void Retrigger(Collider& collider);

    void QueueCollider(Collider& collider);
    void Unqueue(Collider& collider);
    void DropCollider(Collider& collider); // out of the simulation, back in the queue
    void CreateBody(Rigidbody& body);
    void CreateCollider(Collider& collider);
    void FollowMoves();
    void FollowMovedTree(Transform& transform);
    void WriteBack();
    void DispatchTriggers();
    [[nodiscard]] ColliderDesc Describe(const Collider& collider, Rigidbody* owner) const;
    [[nodiscard]] static Rigidbody* FindOwner(const Collider& collider);

    Engine* _engine;
    std::unique_ptr<PhysicsSimulation> _simulation;
    std::vector<Rigidbody*> _pendingBodies;   // null where a queued body left again
    std::vector<Collider*> _pendingColliders; // null where a queued collider left again
    std::uint64_t _syncStamp = 0;
    std::vector<TriggerEvent> _dispatching;
    std::vector<Transform*> _movedScratch; // reused by FollowMoves every step
};

} // namespace engine
