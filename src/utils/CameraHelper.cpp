/*
 * Converts the engine's pointer position into a 2D scene point, branching on the camera's
 * projection.
 */
#include "utils/CameraHelper.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Transform.h"

namespace utils {

glm::vec2 CameraHelper::GetTouchPoint(const engine::Camera& camera) {
    glm::vec2 pointer(0.0f);
    if (auto* input = camera.GetEngine().GetSystem<engine::Input>()) {
        pointer = input->GetPointerPosition();
    }
    if (camera.orthographic) {
        const glm::vec3 w = camera.ScreenToWorldPoint(glm::vec3(pointer, 0.0f));
        return {w.x, w.y};
    }
    const glm::vec3 p = camera.GetTransform().GetLocalPosition();
    const glm::vec3 w = camera.ScreenToWorldPoint(glm::vec3(pointer, p.z));
    // Mirrors w across x = 0 and across y = p.y: with p.y = 5, w = (2, 3) gives (-2, 7).
    return {-w.x, 2.0f * p.y - w.y};
}

} // namespace utils
