#pragma once
// A rectangle of `size` (before the object's scale), centred on the offset and turned with the
// object about its z axis.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    [[nodiscard]] const glm::vec2& GetSize() const { return _size; }
    void SetSize(const glm::vec2& size) { _size = size; }

    [[nodiscard]] float Intersect(const glm::vec2& origin, const glm::vec2& direction,
                                  float maxDistance) const override;
    [[nodiscard]] bool OverlapPoint(const glm::vec2& point) const override;

private:
    // The world point in the box's own frame, whose half extents are returned in `half`.
    [[nodiscard]] glm::vec2 ToLocal(const glm::vec2& point, glm::vec2& half) const;
    [[nodiscard]] glm::vec2 ToLocalDirection(const glm::vec2& direction) const;

    glm::vec2 _size{1.0f};
};

} // namespace engine
