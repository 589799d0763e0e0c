#pragma once
// Ray casts from a camera through the pointer position (engine::Input), unlimited in length,
// against one layer: `layerMask` is a layer number as in RayHelper.

#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/scene/SceneObject.h"

namespace utils {

struct InputHelper {
    InputHelper() = delete;

    // The hit object, or null (also when the engine has no physics or no input).
    [[nodiscard]] static engine::SceneObject* HitRaycast3D(const engine::Camera& camera, int layerMask,
                                                           engine::PhysicsRaycastHit& hit);

    // The TComponent of the hit object or of its nearest ancestor that has one, or null.
    template <class T>
    [[nodiscard]] static T* HitRaycast3D(const engine::Camera& camera, int layerMask,
                                         engine::PhysicsRaycastHit& hit) {
        engine::SceneObject* object = HitRaycast3D(camera, layerMask, hit);
        return object != nullptr ? object->GetComponentInParent<T>() : nullptr;
    }

    // The same against 2D colliders: where the camera's ray crosses each collider's plane.
    [[nodiscard]] static engine::SceneObject* HitRaycast2D(const engine::Camera& camera, int layerMask,
                                                           engine::Physics2DRaycastHit& hit);
    template <class T>
    [[nodiscard]] static T* HitRaycast2D(const engine::Camera& camera, int layerMask,
                                         engine::Physics2DRaycastHit& hit) {
        engine::SceneObject* object = HitRaycast2D(camera, layerMask, hit);
        return object != nullptr ? object->GetComponentInParent<T>() : nullptr;
    }
};

} // namespace utils
