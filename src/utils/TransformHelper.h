#pragma once
// Shorthands for the children and siblings of a transform. New objects are placed at the world
// origin with no rotation.

#include <string>

#include "engine/scene/Transform.h"

namespace utils {

struct TransformHelper {
    TransformHelper() = delete;

    // Destroys the object of every child, from the last child to the first, at the end of the frame.
    static void DestroyChildrenSceneObjects(engine::Transform& transform);
    // The same, at once.
    static void DestroyImmediateChildrenSceneObjects(engine::Transform& transform);

    // The child named `name`, or a new child of that name.
    static engine::Transform& GetOrCreateChildrenTransform(engine::Transform& transform,
                                                           const std::string& name);
    // Always a new child named `name`.
    static engine::Transform& CreateChildrenTransform(engine::Transform& transform, const std::string& name);

    // The sibling named `name` (another child of the same parent), or a new one of that name
    // under the parent. Throws std::invalid_argument "Transform has no parent." for a root.
    static engine::Transform& GetOrCreateSiblingTransform(engine::Transform& transform,
                                                          const std::string& name);
    // Always a new object named `name` under the same parent; for a root, a new root of its scene.
    static engine::Transform& CreateSiblingTransform(engine::Transform& transform, const std::string& name);
};

} // namespace utils
