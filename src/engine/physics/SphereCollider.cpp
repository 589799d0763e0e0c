/*
 * Scales a sphere evenly, so it stays round under uneven object scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (radius == _radius) {
        return;
    }
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::DescribeShape(const glm::vec3& lossyScale, glm::vec3& halfExtents, float& radius) const {
    // Magnitudes count: radius 0.5 under scale (1, -3, 2) becomes 1.5.
    const float scale = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    radius = std::abs(_radius) * scale;
    halfExtents = glm::vec3(radius);
}

} // namespace engine
