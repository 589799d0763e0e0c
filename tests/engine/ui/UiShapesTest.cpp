/*
 * Checks the polygons that UI sprites are built from, mostly through their signed area, which
 * gives size and winding in one number. The tests start with cutting a polygon at a line, go on to
 * the built-in shapes fitted to a rectangle, and end with drawings put together from figures.
 * Expected areas come from plain geometry, with a tolerance where curves are approximated by
 * straight edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/ui/SpriteDrawing.h"
#include "engine/ui/UiShapes.h"

namespace {

// Shoelace formula: positive for counter-clockwise points with y up, negative for clockwise ones.
// The modulo joins the last point to the first. A 10 x 10 square sums to 200 and gives 100; an
// empty polygon gives 0.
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
    EXPECT_FLOAT_EQ(Area(engine::ui::ClipPolygon(square, {1, 0}, 4.0f)), 40.0f) << "x <= 4";
    // The kept side is dot(p, normal) <= distance, so x >= 4 is written with both signs turned: -x
    // <= -4.
    EXPECT_FLOAT_EQ(Area(engine::ui::ClipPolygon(square, {-1, 0}, -4.0f)), 60.0f) << "x >= 4";
    EXPECT_FLOAT_EQ(Area(engine::ui::ClipPolygon(square, {1, 0}, 20.0f)), 100.0f);
    EXPECT_TRUE(engine::ui::ClipPolygon(square, {1, 0}, -1.0f).empty()) << "nothing left";
    // With a unit normal the limit is a true distance: 5 * sqrt(2) along the diagonal is the line
    // x + y = 10, which halves the square.
    const float diagonal =
        Area(engine::ui::ClipPolygon(square, glm::normalize(glm::vec2(1, 1)), 0.0f + 5.0f * std::sqrt(2.0f)));
    EXPECT_NEAR(diagonal, 50.0f, 1e-3);
}

TEST(UiShapes, EveryShapeIsConvexCounterClockwisePartsInsideItsRect) {
    const engine::Rect rect{{10, 20}, {110, 80}};
    // Relies on the enum values running without gaps from 0 to Picture; a shape placed after
    // Picture would not be tested.
    for (int s = 0; s <= static_cast<int>(engine::SpriteShape::Picture); ++s) {
        const auto sprite = engine::Sprite::Make(static_cast<engine::SpriteShape>(s));
        const auto parts = engine::ui::BuildShape(sprite.get(), rect);
        ASSERT_FALSE(parts.empty()) << "shape " << s;
        for (const auto& part : parts) {
            ASSERT_GE(part.polygon.size(), 3u);
            EXPECT_GT(Area(part.polygon), 0.0f) << "shape " << s << " winds counter-clockwise";
            for (const auto& p : part.polygon) {
                // The rectangle is widened by 0.01 so that rounding on its edges does not count as
                // outside.
                EXPECT_TRUE(engine::Rect({rect.min - 0.01f, rect.max + 0.01f}).Contains(p)) << "shape " << s;
            }
        }
    }
    EXPECT_EQ(engine::ui::BuildShape(nullptr, rect).size(), 1u) << "no sprite: a solid rectangle";
}

TEST(UiShapes, ADrawingIsPlacedInTheLargestCircleCentredInTheElement) {
    // A 100 x 60 element centred at (60, 50): the unit frame's 1 is 30 units.
    const engine::Rect rect{{10, 20}, {110, 80}};
    const auto sprite = engine::SpriteDrawing{}
                            .Box({-1.0f, -1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f})
                            .Polygon({{0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.0f}}) // clockwise as given
                            .Make("Test");
    ASSERT_EQ(sprite->shape, engine::SpriteShape::Drawing);
    const auto parts = engine::ui::BuildShape(sprite.get(), rect);
    ASSERT_EQ(parts.size(), 2u);
    // The corner (-1, -1) lands at 60 - 30 = 30 and 50 - 30 = 20; the opposite one, at index 2,
    // lands at (90, 80).
    EXPECT_EQ(parts[0].polygon.front(), glm::vec2(30.0f, 20.0f));
    EXPECT_EQ(parts[0].polygon[2], glm::vec2(90.0f, 80.0f));
    EXPECT_EQ(parts[0].shade, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // The legs of 0.5 become 15 units. Area is signed, so the clockwise input would give -112.5
    // had its order been kept.
    EXPECT_FLOAT_EQ(Area(parts[1].polygon), 0.5f * 15.0f * 15.0f) << "turned counter-clockwise";
    EXPECT_THROW(engine::SpriteDrawing{}.Polygon({{0.0f, 0.0f}, {1.0f, 0.0f}}), std::invalid_argument);
    EXPECT_TRUE(engine::ui::BuildShape(engine::Sprite::MakeDrawing({}).get(), rect).empty())
        << "a drawing of nothing draws nothing";
}

TEST(UiShapes, DrawnFiguresAreConvexCounterClockwiseAndKeepTheirSize) {
    engine::SpriteDrawing drawing;
    drawing.Circle({0.2f, 0.1f}, 0.5f)
        .RoundedBox({-0.8f, -0.6f}, {0.4f, 0.6f}, 0.2f)
        .Bar({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.2f)
        .Arc({0.0f, 0.0f}, 0.5f, 0.7f, 0.0f, 3.14159265f, glm::vec4(1.0f), 6);
    const auto& parts = drawing.Parts();
    ASSERT_EQ(parts.size(), 9u) << "a circle, a rounded box, a bar and six quads of the arc";
    for (const auto& part : parts) {
        EXPECT_GT(Area(part.polygon), 0.0f);
    }
    EXPECT_NEAR(Area(parts[0].polygon), 3.14159265f * 0.25f, 0.01f);
    // Rounding takes from each corner a square of side 0.2 less a quarter circle, together (4 -
    // pi) * 0.2 * 0.2, so 1.44 shrinks to about 1.406.
    EXPECT_NEAR(Area(parts[1].polygon), 1.2f * 1.2f - (4.0f - 3.14159265f) * 0.04f, 0.01f);
    // Length sqrt(2) times width 0.2: the bar ends flat at its two points, with nothing added
    // beyond them.
    EXPECT_NEAR(Area(parts[2].polygon), std::sqrt(2.0f) * 0.2f, 1e-4f);
}

} // namespace
