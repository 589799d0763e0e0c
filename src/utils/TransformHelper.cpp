/*
 * Destroys, finds and creates objects around a transform in the hierarchy. The get-or-create
 * methods search first and fall back to creation, which ends in PlaceAtOrigin, so a found object
 * keeps its pose while a new one has its pose reset.
 */
#include "utils/TransformHelper.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"

namespace utils {

namespace {

engine::Transform& PlaceAtOrigin(engine::SceneObject& object) {
    engine::Transform& transform = object.GetTransform();
    // glm::quat takes w first, so this is the identity rotation.
    transform.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return transform;
}

} // namespace

void TransformHelper::DestroyChildrenSceneObjects(engine::Transform& transform) {
    // i stays one above the index, so the unsigned counter never drops below zero: three children
    // give indices 2, 1, 0, and none skips the loop.
    for (std::size_t i = transform.GetChildCount(); i > 0; --i) {
        engine::Destroy(transform.GetChild(i - 1).GetSceneObject());
    }
}

void TransformHelper::DestroyImmediateChildrenSceneObjects(engine::Transform& transform) {
    // A child's destroy hooks may take other children with it, so the index is clamped to what
    // is left after each step; it still falls by at least one each time.
    for (std::size_t i = transform.GetChildCount(); i > 0;) {
        --i;
        engine::DestroyImmediate(transform.GetChild(i).GetSceneObject());
        // With five children, index 4 goes first; if its hooks take two more, two remain, i
        // becomes 2 and the next index is 1.
        i = std::min(i, transform.GetChildCount());
    }
}

engine::Transform& TransformHelper::GetOrCreateChildrenTransform(engine::Transform& transform,
                                                                 const std::string& name) {
    if (engine::Transform* child = transform.Find(name)) {
        return *child;
    }
    return CreateChildrenTransform(transform, name);
}

engine::Transform& TransformHelper::CreateChildrenTransform(engine::Transform& transform,
                                                            const std::string& name) {
    return PlaceAtOrigin(transform.GetSceneObject().GetEngine().CreateObject(name, &transform));
}

engine::Transform& TransformHelper::GetOrCreateSiblingTransform(engine::Transform& transform,
                                                                const std::string& name) {
    engine::Transform* parent = transform.GetParent();
    if (parent == nullptr) {
        throw std::invalid_argument("Transform has no parent.");
    }
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        engine::Transform& sibling = parent->GetChild(i);
        // The transform itself is skipped even when it bears the name, so asking a lone child "A"
        // for sibling "A" creates a second "A". Among several matches the lowest child index wins.
        if (&sibling != &transform && sibling.GetSceneObject().GetName() == name) {
            return sibling;
        }
    }
    return CreateChildrenTransform(*parent, name);
}

engine::Transform& TransformHelper::CreateSiblingTransform(engine::Transform& transform,
                                                           const std::string& name) {
    if (engine::Transform* parent = transform.GetParent()) {
        return CreateChildrenTransform(*parent, name);
    }
    // A root has no parent to create under, so its scene makes the object;
    // GetOrCreateSiblingTransform throws in the same case.
    return PlaceAtOrigin(transform.GetSceneObject().GetScene().CreateObject(name));
}

} // namespace utils
