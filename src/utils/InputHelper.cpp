#include "utils/InputHelper.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "utils/RayHelper.h"

namespace utils {

engine::SceneObject* InputHelper::HitRaycast3D(const engine::Camera& camera, int layerMask,
                                               engine::PhysicsRaycastHit& hit) {
    engine::Engine& engine = camera.GetEngine();
    auto* input = engine.GetSystem<engine::Input>();
    auto* physics = engine.GetSystem<engine::PhysicsWorld>();
    if (input == nullptr || physics == nullptr) {
        return nullptr;
    }
    const engine::Ray ray = camera.ScreenPointToRay(input->GetPointerPosition());
    const auto found = physics->Raycast(ray.origin, ray.direction, engine::UNLIMITED_DISTANCE,
                                        RayHelper::LayerMaskOf(layerMask));
    if (!found) {
        return nullptr;
    }
    hit = *found;
    return &found->collider->GetSceneObject();
}

engine::SceneObject* InputHelper::HitRaycast2D(const engine::Camera& camera, int layerMask,
                                               engine::Physics2DRaycastHit& hit) {
    engine::Engine& engine = camera.GetEngine();
    auto* input = engine.GetSystem<engine::Input>();
    auto* physics = engine.GetSystem<engine::Physics2DWorld>();
    if (input == nullptr || physics == nullptr) {
        return nullptr;
    }
    const engine::Ray ray = camera.ScreenPointToRay(input->GetPointerPosition());
    const auto found =
        physics->GetRayIntersection(ray, engine::UNLIMITED_DISTANCE, RayHelper::LayerMaskOf(layerMask));
    if (!found) {
        return nullptr;
    }
    hit = *found;
    return &found->collider->GetSceneObject();
}

} // namespace utils
