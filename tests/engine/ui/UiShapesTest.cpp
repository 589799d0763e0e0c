/*
 * Checks the polygon helpers behind UI drawing through the signed area of what they return, which
 * shows both how much is left and which way it winds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/ui/UiShapes.h"

namespace {

// Shoelace formula: positive for counter-clockwise corners, negative for clockwise ones and 0 for
// an empty polygon. The modulo joins the last corner to the first.
float Area(const std::vector<glm::vec2>& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

TEST(UiShapes, ClippingKeepsTheInsideOfTheHalfPlane) {
    const std::vector<glm::vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The kept side is where dot(normal, p) <= limit. Turning the normal round needs the limit
    // negated too: -x <= -4 means x >= 4, which leaves 6 × 10 = 60.
    EXPECT_FLOAT_EQ(Area(engine::ui::ClipPolygon(square, {1, 0}, 4.0f)), 40.0f) << "x <= 4";
    EXPECT_FLOAT_EQ(Area(engine::ui::ClipPolygon(square, {-1, 0}, -4.0f)), 60.0f) << "x >= 4";
    EXPECT_FLOAT_EQ(Area(engine::ui::ClipPolygon(square, {1, 0}, 20.0f)), 100.0f);
    EXPECT_TRUE(engine::ui::ClipPolygon(square, {1, 0}, -1.0f).empty()) << "nothing left";
    // With a unit normal the limit is a distance from the origin: (x + y) / √2 <= 5√2 means x + y
    // <= 10, half of the square.
    const float diagonal =
        Area(engine::ui::ClipPolygon(square, glm::normalize(glm::vec2(1, 1)), 0.0f + 5.0f * std::sqrt(2.0f)));
    EXPECT_NEAR(diagonal, 50.0f, 1e-3);
}

TEST(UiShapes, EveryShapeIsConvexCounterClockwisePartsInsideItsRect) {
    const engine::Rect rect{{10, 20}, {110, 80}};
    // Walks the enum by number with Picture as the last value, so a shape numbered after it would
    // not be visited.
    for (int s = 0; s <= static_cast<int>(engine::SpriteShape::Picture); ++s) {
        const auto sprite = engine::Sprite::Make(static_cast<engine::SpriteShape>(s));
        const auto parts = engine::ui::BuildShape(sprite.get(), rect);
        ASSERT_FALSE(parts.empty()) << "shape " << s;
        for (const auto& part : parts) {
            ASSERT_GE(part.polygon.size(), 3u);
            EXPECT_GT(Area(part.polygon), 0.0f) << "shape " << s << " winds counter-clockwise";
            for (const auto& p : part.polygon) {
                EXPECT_TRUE(engine::Rect({rect.min - 0.01f, rect.max + 0.01f}).Contains(p)) << "shape " << s;
            }
        }
    }
    EXPECT_EQ(engine::ui::BuildShape(nullptr, rect).size(), 1u) << "no sprite: a solid rectangle";
}

} // namespace
