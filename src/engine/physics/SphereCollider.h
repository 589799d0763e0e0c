#pragma once
// A sphere collider of `radius` around the collider's centre; the object's largest scale axis
// scales it.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    [[nodiscard]] float GetRadius() const { return _radius; }
    void SetRadius(float radius);
    [[nodiscard]] ColliderShape GetShape() const override { return ColliderShape::Sphere; }

protected:
    void DescribeShape(const glm::vec3& lossyScale, glm::vec3& halfExtents, float& radius) const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
