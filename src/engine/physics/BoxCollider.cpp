/*
 * Holds the box's full size and reports world half extents: size 2 at scale -3 gives abs(-6) * 0.5
 * = 3.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/glm.hpp>

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size == _size) {
        return;
    }
    _size = size;
    ShapeChanged();
}

void BoxCollider::DescribeShape(const glm::vec3& lossyScale, glm::vec3& halfExtents, float& radius) const {
    halfExtents = glm::abs(_size * lossyScale) * 0.5f;
    radius = 0.0f;
}

} // namespace engine
