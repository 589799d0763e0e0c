/*
 * Hands child lookup and creation to TransformHelper, and reads mesh sizes through an object's
 * MeshFilter.
 */
#include "utils/SceneObjectHelper.h"

#include "engine/render/MeshFilter.h"
#include "utils/TransformHelper.h"

namespace utils {

engine::SceneObject& SceneObjectHelper::GetOrCreateChildrenSceneObject(engine::SceneObject& object,
                                                                       const std::string& name) {
    return TransformHelper::GetOrCreateChildrenTransform(object.GetTransform(), name).GetSceneObject();
}

glm::vec3 SceneObjectHelper::GetMeshSize(const engine::SceneObject& object) {
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    // A filter may exist without a mesh, so both are checked before the bounds are read.
    if (filter == nullptr || !filter->GetMesh()) {
        return glm::vec3(0.0f);
    }
    // No transform scale is applied here.
    return filter->GetMesh()->GetBounds().Size();
}

} // namespace utils
