#include "utils/SceneObjectHelper.h"

#include "utils/TransformHelper.h"

namespace utils {

engine::SceneObject& SceneObjectHelper::GetOrCreateChildrenSceneObject(engine::SceneObject& object,
                                                                       const std::string& name) {
    return TransformHelper::GetOrCreateChildrenTransform(object.GetTransform(), name).GetSceneObject();
}

} // namespace utils
