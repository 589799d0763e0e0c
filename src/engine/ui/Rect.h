#pragma once
// An axis-aligned rectangle, y up (canvas units or screen pixels, as the caller says).

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    [[nodiscard]] static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) {
        return {position, position + size};
    }
    [[nodiscard]] glm::vec2 Size() const { return max - min; }
    [[nodiscard]] glm::vec2 Center() const { return (min + max) * 0.5f; }
    [[nodiscard]] float Width() const { return max.x - min.x; }
    [[nodiscard]] float Height() const { return max.y - min.y; }
    // Edges included, so that a point on the border of two elements hits the one drawn on top.
    [[nodiscard]] bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // Open edges: two rectangles that only touch along a border do not overlap.
    [[nodiscard]] bool Overlaps(const Rect& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
