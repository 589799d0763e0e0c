#pragma once
// Base of the 2D colliders: shapes in the plane of their object's x and y axes, at the object's z,
// for ray casts only (nothing moves them but their object; there are no 2D dynamics). An enabled
// collider on an active object is listed by the engine's Physics2DWorld; its object's layer
// filters the casts.

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace engine {

class Physics2DWorld;

class Collider2D : public Component {
public:
    // Offset of the shape's centre in the object's own x and y.
    [[nodiscard]] const glm::vec2& GetOffset() const { return _offset; }
    void SetOffset(const glm::vec2& offset) { _offset = offset; }

    // Where a ray from `origin` along the unit `direction`, both in world x and y, first meets
    // the shape within `maxDistance`: the distance along the ray, or a negative value for a miss.
    // A ray that starts inside the shape hits at distance 0.
    [[nodiscard]] virtual float Intersect(const glm::vec2& origin, const glm::vec2& direction,
                                          float maxDistance) const = 0;
    // True when the world point (x and y) lies inside the shape, edges included.
    [[nodiscard]] virtual bool OverlapPoint(const glm::vec2& point) const = 0;

protected:
    Collider2D() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    Physics2DWorld* _world = nullptr;
    glm::vec2 _offset{0.0f};
};

} // namespace engine
