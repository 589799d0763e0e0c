/*
 * Finds the scene object under the pointer in either the 3D or the 2D physics world. Both public
 * functions share one template, which fetches the systems, builds the camera ray and unpacks the
 * result; each supplies only its world type and its own cast call.
 */
#include "utils/InputHelper.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "utils/RayHelper.h"

namespace utils {

namespace {

// The object `cast` finds along the camera's ray through the pointer, over the engine's `World`.
template <class World, class Hit, class Cast>
engine::SceneObject* HitUnderPointer(const engine::Camera& camera, Hit& hit, Cast cast) {
    engine::Engine& engine = camera.GetEngine();
    auto* input = engine.GetSystem<engine::Input>();
    auto* physics = engine.GetSystem<World>();
    // Either system may be absent from the engine, and that counts as a miss.
    if (input == nullptr || physics == nullptr) {
        return nullptr;
    }
    const auto found = cast(*physics, camera.ScreenPointToRay(input->GetPointerPosition()));
    if (!found) {
        return nullptr;
    }
    // Written only on a hit, so after a null result the caller's `hit` still holds whatever it
    // held before and must not be read as new.
    hit = *found;
    return &found->collider->GetSceneObject();
}

} // namespace

engine::SceneObject* InputHelper::HitRaycast3D(const engine::Camera& camera, int layerMask,
                                               engine::PhysicsRaycastHit& hit) {
    // World is named explicitly because no argument reveals it, while Hit and Cast are deduced.
    // The lambda turns the layer number into the mask that the cast expects, so callers must not
    // pass a ready-made mask.
    return HitUnderPointer<engine::PhysicsWorld>(
        camera, hit, [layerMask](engine::PhysicsWorld& physics, const engine::Ray& ray) {
            return physics.Raycast(ray.origin, ray.direction, engine::UNLIMITED_DISTANCE,
                                   RayHelper::LayerMaskOf(layerMask));
        });
}

engine::SceneObject* InputHelper::HitRaycast2D(const engine::Camera& camera, int layerMask,
                                               engine::Physics2DRaycastHit& hit) {
    return HitUnderPointer<engine::Physics2DWorld>(
        camera, hit, [layerMask](engine::Physics2DWorld& physics, const engine::Ray& ray) {
            return physics.GetRayIntersection(ray, engine::UNLIMITED_DISTANCE,
                                              RayHelper::LayerMaskOf(layerMask));
        });
}

} // namespace utils
