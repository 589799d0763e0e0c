#pragma once
// Where the pointer touches the scene, as a 2D point, for a camera.

#include <glm/vec2.hpp>

#include "engine/camera/Camera.h"

namespace utils {

struct CameraHelper {
    CameraHelper() = delete;

    // Orthographic: the world point of the pointer, as (x, y). Perspective, with p the camera's
    // local position: w = the world point of the pointer at depth p.z; the result is
    // (-w.x, 2 p.y - w.y). With no input system the pointer is at the screen's origin.
    [[nodiscard]] static glm::vec2 GetTouchPoint(const engine::Camera& camera);
};

} // namespace utils
