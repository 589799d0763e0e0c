/*
 * Checks paths through a list of points, first as plain geometry and then as tweens that move a
 * position along them. The geometry tests ask a path for points by fraction of its length, by
 * distance and by segment, and compare these with the given points, the straight chords and even
 * strides. The tween tests keep the position in a local variable that the getter and setter
 * lambdas share with the manager, and step time by hand. There the path begins at the position's
 * current value, ahead of the first listed point.
 */
#include "engine/tween/Path.h"

#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Path;
using engine::PathType;

// Unevenly spaced, turning both ways and leaving the z = 0 plane, so a formula that only holds for
// even or flat points would show.
const std::vector<glm::vec3> ZIGZAG = {
    {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, {3.0f, -1.0f, 0.5f}, {5.0f, 0.0f, 0.0f}, {5.5f, 3.0f, 1.0f}};

TEST(TweenPath, CatmullRomPassesThroughEveryPointExactly) {
    const Path path(ZIGZAG, PathType::CatmullRom, 10);
    for (std::size_t i = 0; i < ZIGZAG.size(); ++i) {
        // The distance to a point, fed back in, must return that very point. The comparison is
        // exact, so a value interpolated to nearly the same place is not enough.
        EXPECT_EQ(path.PointAtDistance(path.DistanceToPoint(i)), ZIGZAG[i]) << "point " << i;
    }
    // PointAt takes a share of the length from 0 to 1, whereas PointAtDistance takes the distance
    // itself.
    EXPECT_EQ(path.PointAt(0.0f), ZIGZAG.front());
    EXPECT_EQ(path.PointAt(1.0f), ZIGZAG.back());
}

TEST(TweenPath, CatmullRomCurvesBetweenPointsAndIsLongerThanTheChords) {
    const Path curve(ZIGZAG, PathType::CatmullRom, 10);
    const Path straight(ZIGZAG, PathType::Linear, 10);
    float chords = 0.0f;
    for (std::size_t i = 1; i < ZIGZAG.size(); ++i) {
        chords += glm::distance(ZIGZAG[i - 1], ZIGZAG[i]);
    }
    EXPECT_FLOAT_EQ(straight.GetLength(), chords);
    EXPECT_GT(curve.GetLength(), chords);
    // Segment 1 runs from point 1 to point 2, so its middle is held against the middle of that
    // chord. The margin of 0.02 asks for a visible bend, not a rounding difference.
    const glm::vec3 midCurve = curve.Evaluate(1, 0.5f);
    const glm::vec3 midChord = 0.5f * (ZIGZAG[1] + ZIGZAG[2]);
    EXPECT_GT(glm::distance(midCurve, midChord), 0.02f);
}

TEST(TweenPath, WalksAtConstantSpeedByArcLength) {
    // Points unevenly spaced: a walk by curve parameter would go four times faster through the
    // long segment than through the short ones.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {5, 1, 0}, {6, 1, 0}};
    const Path path(points, PathType::CatmullRom, 10);
    const int steps = 200;
    const float stride = path.GetLength() / steps;
    for (int i = 1; i <= steps; ++i) {
        const float moved =
            glm::distance(path.PointAtDistance(stride * (i - 1)), path.PointAtDistance(stride * i));
        // The straight line between two neighbouring samples is slightly shorter than the arc
        // where the path bends, hence the 1 % allowance.
        EXPECT_NEAR(moved, stride, stride * 0.01f) << "step " << i;
    }
}

TEST(TweenPath, HigherResolutionMeasuresMoreCloselyAndDegenerateInputsStayPut) {
    const Path coarse(ZIGZAG, PathType::CatmullRom, 1);
    const Path fine(ZIGZAG, PathType::CatmullRom, 50);
    const Path finer(ZIGZAG, PathType::CatmullRom, 200);
    EXPECT_LT(coarse.GetLength(), fine.GetLength()); // a chord never exceeds its arc
    // Four times the resolution changes the length by less than 0.001, so the measure has settled
    // by 50.
    EXPECT_NEAR(fine.GetLength(), finer.GetLength(), 1e-3f);
    const Path empty({}, PathType::CatmullRom, 10);
    // A path without points has no position to give and answers with the origin instead of
    // failing.
    EXPECT_EQ(empty.PointAt(0.5f), glm::vec3(0.0f));
    const Path single({{1, 2, 3}}, PathType::CatmullRom, 10);
    EXPECT_EQ(single.PointAt(0.7f), glm::vec3(1, 2, 3));
    // The first two points coincide, so one segment has no length. Both ends must still come out
    // as given; a division by that length would give NaN, which equals nothing.
    const Path repeated({{1, 0, 0}, {1, 0, 0}, {3, 0, 0}}, PathType::CatmullRom, 10);
    EXPECT_EQ(repeated.PointAt(1.0f), glm::vec3(3, 0, 0));
    EXPECT_EQ(repeated.PointAt(0.0f), glm::vec3(1, 0, 0));
}

TEST(TweenPath, TweenStartsAtTheValueAndMeetsEachPointAtItsShareOfTheLength) {
    engine::TweenManager tweens;
    glm::vec3 position{-1.0f, 0.0f, 0.0f};
    // The first point is left out because the tween supplies its own start: the current position,
    // which is deliberately not the first point of the list.
    std::vector<glm::vec3> points(ZIGZAG.begin() + 1, ZIGZAG.end());
    bool done = false;
    tweens.PathTo([&] { return position; }, [&](glm::vec3 p) { position = p; }, points, 2.0f)
        .SetTarget(&position)
        .SetEase(engine::Ease::Linear)
        .OnComplete([&] { done = true; });
    std::vector<glm::vec3> visited;
    // 2000 steps of 1 ms cover the 2 s duration, and the cap ends the loop if completion never
    // comes.
    for (int i = 0; i < 2000 && !done; ++i) {
        tweens.Update(0.001f);
        visited.push_back(position);
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(position, ZIGZAG.back());
    EXPECT_LT(glm::distance(visited.front(), glm::vec3(-1.0f, 0.0f, 0.0f)), 0.05f);
    for (const glm::vec3& p : points) {
        // Looks for the visited position closest to each point. The path is some 11 units long, so
        // visits are about 0.006 apart and a path through the point must come within 0.01.
        float nearest = 1e9f;
        for (const glm::vec3& v : visited) {
            nearest = std::min(nearest, glm::distance(v, p));
        }
        EXPECT_LT(nearest, 0.01f);
    }
}

TEST(TweenPath, TopDown2DKeepsTheValueInItsPlane) {
    engine::TweenManager tweens;
    glm::vec3 position{0.0f, 0.0f, 5.0f};
    float zMin = 5.0f;
    float zMax = 5.0f;
    tweens
        .PathTo([&] { return position; }, [&](glm::vec3 p) { position = p; },
                {{1, 1, 0}, {2, 0, -3}, {3, 1, 9}}, 1.0f, engine::PathOptions{.topDown2D = true})
        .SetTarget(&position)
        .OnUpdate([&] {
            // Tracked at each update, because a z that strayed midway and came back would not show
            // in the final position.
            zMin = std::min(zMin, position.z);
            zMax = std::max(zMax, position.z);
        });
    for (int i = 0; i < 70; ++i) {
        tweens.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(zMin, 5.0f);
    EXPECT_EQ(zMax, 5.0f);
    // x and y come from the last point, while z stays at the starting 5 and not the listed 9.
    EXPECT_EQ(position, glm::vec3(3, 1, 5));
}

TEST(TweenPath, EndlessRestartReturnsToTheFirstPointEachPass) {
    engine::TweenManager tweens;
    glm::vec3 position{0.0f};
    tweens.PathTo([&] { return position; }, [&](glm::vec3 p) { position = p; }, {{1, 0, 0}, {1, 1, 0}}, 1.0f)
        .SetTarget(&position)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
    // Just short of the end of the first pass. The next 2 ms cross it, leaving the tween 1 ms into
    // the second pass, next to the starting value and not to the first listed point.
    tweens.Update(0.999f);
    EXPECT_LT(glm::distance(position, glm::vec3(1, 1, 0)), 0.01f);
    tweens.Update(0.002f);
    EXPECT_LT(glm::distance(position, glm::vec3(0.0f)), 0.01f);
}

} // namespace
