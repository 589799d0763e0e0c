/*
 * Converts between world space, the camera's own frame and screen pixels, and builds the matching
 * OpenGL matrices. A screen point goes through Normalise and LocalPoint into the camera's frame,
 * and the object's rotation and position carry it into the world; WorldToScreenPoint takes the
 * same steps backwards. The object's scale plays no part in any of this.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Transform.h"

namespace engine {

float Camera::GetAspect() const {
    return screenSize.y > 0.0f && screenSize.x > 0.0f ? screenSize.x / screenSize.y : 1.0f;
}

glm::mat4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
    // The inverse brings the world into the camera's frame, then the scale negates z: a point 5
    // units ahead ends at z -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::GetProjectionMatrix() const {
    const float aspect = GetAspect();
    if (orthographic) {
        const float h = orthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec2 Camera::Normalise(const glm::vec2& screenPoint) const {
    // A side of zero or less counts as 1 pixel, which avoids a division by zero. On a 540 pixel
    // wide screen, x 270 gives 0 and x 540 gives 1.
    const glm::vec2 size(screenSize.x > 0.0f ? screenSize.x : 1.0f,
                         screenSize.y > 0.0f ? screenSize.y : 1.0f);
    return screenPoint / size * 2.0f - 1.0f;
}

glm::vec3 Camera::LocalPoint(const glm::vec2& normalised, float depth) const {
    const float aspect = GetAspect();
    if (orthographic) {
        return {normalised.x * orthographicSize * aspect, normalised.y * orthographicSize, depth};
    }
    // At 60 degrees this is about 0.577, so at depth 10 the view reaches 5.77 units above its
    // centre.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {normalised.x * halfHeight * aspect * depth, normalised.y * halfHeight * depth, depth};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    const Transform& t = GetTransform();
    const glm::quat rotation = t.GetRotation();
    const glm::vec2 n = Normalise(screenPoint);
    const glm::vec3 onNear = LocalPoint(n, nearClipPlane);
    Ray ray;
    ray.origin = t.GetPosition() + rotation * onNear;
    // Perspective rays fan out from the camera's position, so the offset to the near plane is also
    // their direction; nearClipPlane must not be 0, or there is nothing to normalise. Orthographic
    // rays are all parallel.
    ray.direction = orthographic ? rotation * glm::vec3(0.0f, 0.0f, 1.0f) : glm::normalize(rotation * onNear);
    return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * LocalPoint(Normalise(glm::vec2(screenPoint)), screenPoint.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::conjugate(t.GetRotation()) * (worldPoint - t.GetPosition());
    const float aspect = GetAspect();
    glm::vec2 n;
    if (orthographic) {
        n = {local.x / (orthographicSize * aspect), local.y / orthographicSize};
    } else {
        const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Avoids dividing by zero for a point level with the camera. A negative depth keeps its
        // sign, so a point behind comes out mirrored about the screen's centre and callers must
        // check the returned z.
        const float depth = std::abs(local.z) > 1e-12f ? local.z : 1e-12f;
        n = {local.x / (halfHeight * aspect * depth), local.y / (halfHeight * depth)};
    }
    return {(n.x + 1.0f) * 0.5f * screenSize.x, (n.y + 1.0f) * 0.5f * screenSize.y, local.z};
}

} // namespace engine
