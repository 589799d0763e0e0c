/*
 * Answers point and ray queries for a turned, scaled rectangle by carrying the query into the
 * rectangle's own frame, where it is an axis-aligned box centred on zero. ToLocal returns the half
 * extents along with the point, so each axis can be compared on its own. The change of frame only
 * shifts and turns, with the scale put into the half extents, so a distance along the ray is the
 * same in both frames.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The object's turn about z, as the angle of its x axis in the world's x-y plane.
float ZAngle(const Transform& transform) {
    const glm::vec3 x = transform.GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

glm::vec2 Rotate(const glm::vec2& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

} // namespace

glm::vec2 BoxCollider2D::ToLocal(const glm::vec2& point, glm::vec2& half) const {
    const Transform& transform = GetTransform();
    const glm::vec3 scale = transform.GetLossyScale();
    // The absolute value keeps a mirrored object usable: size 2 by 1 with scale -3 by 1 gives half
    // extents 3 and 0.5.
    half = 0.5f * glm::abs(_size * glm::vec2(scale));
    const float angle = ZAngle(transform);
    const glm::vec2 centre =
        glm::vec2(transform.GetPosition()) + Rotate(GetOffset() * glm::vec2(scale), angle);
    return Rotate(point - centre, -angle);
}

glm::vec2 BoxCollider2D::ToLocalDirection(const glm::vec2& direction) const {
    return Rotate(direction, -ZAngle(GetTransform()));
}

bool BoxCollider2D::OverlapPoint(const glm::vec2& point) const {
    glm::vec2 half;
    const glm::vec2 local = ToLocal(point, half);
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

float BoxCollider2D::Intersect(const glm::vec2& origin, const glm::vec2& direction, float maxDistance) const {
    glm::vec2 half;
    const glm::vec2 o = ToLocal(origin, half);
    const glm::vec2 d = ToLocalDirection(direction);
    // Slabs: the ray's interval inside each pair of opposite edges.
    float enter = 0.0f;
    float leave = maxDistance;
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this pair of edges would divide by nearly zero; it misses if it starts
        // outside them, and otherwise they set no limit.
        if (std::abs(d[axis]) < 1e-8f) {
            if (std::abs(o[axis]) > half[axis]) {
                return -1.0f;
            }
            continue;
        }
        float t0 = (-half[axis] - o[axis]) / d[axis];
        float t1 = (half[axis] - o[axis]) / d[axis];
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // With half extents 1, a ray from (-3, 0) along +x gets 2 and 4 from the x edges and
        // returns 2. Since enter begins at 0, a start inside returns 0.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) {
            return -1.0f;
        }
    }
    return enter;
}

} // namespace engine
