#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/ui/Rect.h"

namespace {

// Layout checks (previews behind the HUD, popups over it) rely on touching rectangles not counting.
TEST(RectOverlaps, OpenEdgesSoTouchingRectanglesDoNotOverlap) {
    const engine::Rect box{{0.0f, 0.0f}, {10.0f, 10.0f}};
    struct Case {
        engine::Rect other;
        bool overlaps;
    };
    const Case cases[] = {
        {{{5.0f, 5.0f}, {15.0f, 15.0f}}, true},    // a corner in
        {{{2.0f, 2.0f}, {3.0f, 3.0f}}, true},      // inside
        {{{-5.0f, -5.0f}, {20.0f, 20.0f}}, true},  // around
        {{{10.0f, 0.0f}, {20.0f, 10.0f}}, false},  // touching the right edge
        {{{0.0f, -10.0f}, {10.0f, 0.0f}}, false},  // touching the bottom edge
        {{{11.0f, 11.0f}, {12.0f, 12.0f}}, false}, // apart
        {{{2.0f, 11.0f}, {3.0f, 12.0f}}, false},   // above, within the width
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Overlaps(c.other), c.overlaps) << c.other.min.x << "," << c.other.min.y;
        EXPECT_EQ(c.other.Overlaps(box), c.overlaps) << "the other way round";
    }
}

TEST(BoundsCorner, TheEightCornersAreEachCombinationOfTheEnds) {
    const engine::Bounds box{{-1.0f, -2.0f, -3.0f}, {1.0f, 2.0f, 3.0f}};
    EXPECT_EQ(box.Corner(0), box.min);
    EXPECT_EQ(box.Corner(7), box.max);
    EXPECT_EQ(box.Corner(1), glm::vec3(1.0f, -2.0f, -3.0f));
    EXPECT_EQ(box.Corner(2), glm::vec3(-1.0f, 2.0f, -3.0f));
    EXPECT_EQ(box.Corner(4), glm::vec3(-1.0f, -2.0f, 3.0f));
    for (int i = 0; i < 8; ++i) {
        for (int j = i + 1; j < 8; ++j) {
            EXPECT_NE(box.Corner(i), box.Corner(j)) << i << " and " << j;
        }
    }
}

} // namespace
