#pragma once
// Shorthands for finding or making parts of a scene object.

#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/SceneObject.h"

namespace utils {

struct SceneObjectHelper {
    SceneObjectHelper() = delete;

    // The size of the bounds of the mesh of the object's mesh filter; zero when it has no mesh.
    static glm::vec3 GetMeshSize(const engine::SceneObject& object);

    // The child of `object` named `name`, or a new empty child of that name placed at the world
    // origin with no rotation.
    static engine::SceneObject& GetOrCreateChildrenSceneObject(engine::SceneObject& object,
                                                               const std::string& name);

    // The object's component of type T, added first when it has none.
    template <class T> static T& AddComponentIfNotExist(engine::SceneObject& object) {
        if (T* existing = object.GetComponent<T>()) {
            return *existing;
        }
        return object.AddComponent<T>();
    }
};

} // namespace utils
