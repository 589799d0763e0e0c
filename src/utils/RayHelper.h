#pragma once
// Ray casts that look for a component on what they hit. A `layerMask` argument is a layer number n:
// the cast hits layer n only (mask 1 << (n mod 32)). Casts without a distance are unlimited.
// Every cast clears `component` first.

#include <cstdint>
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/scene/SceneObject.h"

namespace utils {

struct RayHelper {
    RayHelper() = delete;

    // The mask of the one layer n.
    [[nodiscard]] static std::uint32_t LayerMaskOf(int layer);

    // True, with the hit object's TComponent, when the ray hits an object that has one.
    template <class TComponent>
    [[nodiscard]] static bool RaycastForComponent(engine::PhysicsWorld& physics, const engine::Ray& ray,
                                                  TComponent*& component, engine::PhysicsRaycastHit& hit) {
        return Cast<TComponent>(physics, ray, engine::UNLIMITED_DISTANCE, engine::ALL_LAYERS_MASK, false,
                                component, hit);
    }
    template <class TComponent>
    [[nodiscard]] static bool RaycastForComponent(engine::PhysicsWorld& physics, const engine::Ray& ray,
                                                  float maxDistance, int layerMask, TComponent*& component,
                                                  engine::PhysicsRaycastHit& hit) {
        return Cast<TComponent>(physics, ray, maxDistance, LayerMaskOf(layerMask), false, component, hit);
    }

    // The same, searching the hit object and then its ancestors.
    template <class TComponent>
    [[nodiscard]] static bool RaycastForComponentInParent(engine::PhysicsWorld& physics,
                                                          const engine::Ray& ray, TComponent*& component,
                                                          engine::PhysicsRaycastHit& hit) {
        return Cast<TComponent>(physics, ray, engine::UNLIMITED_DISTANCE, engine::ALL_LAYERS_MASK, true,
                                component, hit);
    }
    template <class TComponent>
    [[nodiscard]] static bool
    RaycastForComponentInParent(engine::PhysicsWorld& physics, const engine::Ray& ray, float maxDistance,
                                int layerMask, TComponent*& component, engine::PhysicsRaycastHit& hit) {
        return Cast<TComponent>(physics, ray, maxDistance, LayerMaskOf(layerMask), true, component, hit);
    }

    // 2D casts: from the ray's origin along its direction, x and y only, over the 2D colliders.
    template <class TComponent>
    [[nodiscard]] static bool RaycastForComponent2D(engine::Physics2DWorld& physics, const engine::Ray& ray,
                                                    float maxDistance, int layerMask, TComponent*& component,
                                                    engine::Physics2DRaycastHit& hit) {
        return Cast2D<TComponent>(physics, ray, maxDistance, layerMask, false, component, hit);
    }
    template <class TComponent>
    [[nodiscard]] static bool
    RaycastForComponentInParent2D(engine::Physics2DWorld& physics, const engine::Ray& ray, float maxDistance,
                                  int layerMask, TComponent*& component, engine::Physics2DRaycastHit& hit) {
        return Cast2D<TComponent>(physics, ray, maxDistance, layerMask, true, component, hit);
    }

private:
    template <class TComponent>
    static bool Cast2D(engine::Physics2DWorld& physics, const engine::Ray& ray, float maxDistance,
                       int layerMask, bool inParent, TComponent*& component,
                       engine::Physics2DRaycastHit& hit) {
        component = nullptr;
        return Take(physics.Raycast(glm::vec2(ray.origin), glm::vec2(ray.direction), maxDistance,
                                    LayerMaskOf(layerMask)),
                    inParent, component, hit);
    }

    template <class TComponent>
    static bool Cast(engine::PhysicsWorld& physics, const engine::Ray& ray, float maxDistance,
                     std::uint32_t mask, bool inParent, TComponent*& component,
                     engine::PhysicsRaycastHit& hit) {
        component = nullptr;
        return Take(physics.Raycast(ray.origin, ray.direction, maxDistance, mask), inParent, component, hit);
    }

    // What a cast found, 3D or 2D: the hit and its object's TComponent (or its nearest ancestor's).
    template <class TComponent, class Hit>
    static bool Take(const std::optional<Hit>& found, bool inParent, TComponent*& component, Hit& hit) {
        if (!found) {
            return false;
        }
        hit = *found;
        engine::SceneObject& object = found->collider->GetSceneObject();
        component = inParent ? object.GetComponentInParent<TComponent>() : object.GetComponent<TComponent>();
        return component != nullptr;
    }
};

} // namespace utils
