#pragma once
// A box collider: `size` along the object's axes, around the collider's centre.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    [[nodiscard]] const glm::vec3& GetSize() const { return _size; }
    void SetSize(const glm::vec3& size);
    [[nodiscard]] ColliderShape GetShape() const override { return ColliderShape::Box; }

protected:
    void DescribeShape(const glm::vec3& lossyScale, glm::vec3& halfExtents, float& radius) const override;

private:
    glm::vec3 _size{1.0f};
};

} // namespace engine
