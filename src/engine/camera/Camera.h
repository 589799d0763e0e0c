#pragma once
// The view into the scene: perspective or orthographic, looking along its object's forward (+Z)
// with its up (+Y). Screen points are in pixels of `screenSize`, origin at the bottom-left; a
// screen point's z is the distance in front of the camera along its forward axis.
//
// The public fields are the settings; the window keeps screenSize up to date, tests set it.

#include <glm/glm.hpp>

#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;        // half the view's height, world units
    glm::vec2 screenSize{540.0f, 960.0f}; // pixels

    // Width over height of the screen (1 for an empty screen).
    [[nodiscard]] float GetAspect() const;
    // World to eye space for OpenGL: the eye looks down -Z, so the camera's +Z forward becomes -Z.
    [[nodiscard]] glm::mat4 GetViewMatrix() const;
    // Eye to clip space (OpenGL conventions, depth -1..1).
    [[nodiscard]] glm::mat4 GetProjectionMatrix() const;

    // The ray from the near plane through the screen point.
    [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    // The world point seen at (x, y) at depth z in front of the camera.
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    // Pixels and depth in front of the camera of a world point (a point behind it has z < 0).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;

private:
    // The point at normalised screen coordinates (-1..1) and depth, in the camera's own frame.
    [[nodiscard]] glm::vec3 LocalPoint(const glm::vec2& normalised, float depth) const;
    [[nodiscard]] glm::vec2 Normalise(const glm::vec2& screenPoint) const;
};

} // namespace engine
