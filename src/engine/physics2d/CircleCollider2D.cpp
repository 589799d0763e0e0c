/*
 * Answers point and ray queries for a circle in world space, with both taking centre and radius
 * from WorldCircle so that they agree on the object's turn and scale. The ray test settles a start
 * inside and a ray heading away first, then solves a quadratic for the distance. It takes the
 * direction as unit length, which makes the squared term's factor 1.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/scene/Transform.h"

namespace engine {

void CircleCollider2D::WorldCircle(glm::vec2& centre, float& radius) const {
    const Transform& transform = GetTransform();
    const glm::vec3 scale = transform.GetLossyScale();
    const glm::vec3 offset = transform.GetRotation() * glm::vec3(GetOffset() * glm::vec2(scale), 0.0f);
    centre = glm::vec2(transform.GetPosition() + offset);
    radius = _radius * std::max(std::abs(scale.x), std::abs(scale.y));
}

bool CircleCollider2D::OverlapPoint(const glm::vec2& point) const {
    glm::vec2 centre;
    float radius = 0.0f;
    WorldCircle(centre, radius);
    const glm::vec2 d = point - centre;
    return glm::dot(d, d) <= radius * radius;
}

float CircleCollider2D::Intersect(const glm::vec2& origin, const glm::vec2& direction,
                                  float maxDistance) const {
    glm::vec2 centre;
    float radius = 0.0f;
    WorldCircle(centre, radius);
    const glm::vec2 m = origin - centre;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) {
        return 0.0f; // starts inside
    }
    const float b = glm::dot(m, direction);
    if (b > 0.0f) {
        return -1.0f; // outside and heading away
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return -1.0f;
    }
    // The smaller root is the near side: 5 from the centre, radius 2, heading straight at it, c is
    // 21, b is -5, the discriminant 4 and t 3.
    const float t = -b - std::sqrt(discriminant);
    return t <= maxDistance ? t : -1.0f;
}

} // namespace engine
