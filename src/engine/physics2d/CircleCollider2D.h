#pragma once
// A circle of `radius` (times the larger of the object's x and y scale) around the offset.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    [[nodiscard]] float GetRadius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    [[nodiscard]] float Intersect(const glm::vec2& origin, const glm::vec2& direction,
                                  float maxDistance) const override;
    [[nodiscard]] bool OverlapPoint(const glm::vec2& point) const override;

private:
    void WorldCircle(glm::vec2& centre, float& radius) const;

    float _radius = 0.5f;
};

} // namespace engine
