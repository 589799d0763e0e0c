/*
 * Checks four small helper classes, for grid steps, vector components, random draws and the state
 * of futures. Grid and vector results are compared exactly, since they are plain sums and copies
 * of components. Random results are counted over many draws from a fixed seed and held to a wide
 * margin. The future checks cover finished, failed, pending, deferred and empty ones, and none of
 * them may block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <random>
#include <stdexcept>
#include <vector>

#include "utils/GridHelper.h"
#include "utils/RandomHelper.h"
#include "utils/TaskHelper.h"
#include "utils/VectorHelper.h"

namespace {

using Direction = utils::GridHelper::RectDirection;
using utils::GridHelper;
using utils::VectorHelper;

TEST(GridHelperTest, StepsFollowTheDirections) {
    struct Case {
        glm::ivec3 start;
        std::vector<Direction> directions;
        glm::ivec3 expected;
    };
    // Steps simply add up: from (2, 3, 0), two up and one left give (1, 5, 0). Opposite steps
    // cancel, no steps return the start, and z is carried through unchanged.
    const Case cases[] = {
        {{2, 3, 0}, {Direction::Right}, {3, 3, 0}},
        {{2, 3, 0}, {Direction::Up, Direction::Up, Direction::Left}, {1, 5, 0}},
        {{0, 0, 7}, {Direction::Down}, {0, -1, 7}},
        {{0, 0, 0}, {Direction::Left, Direction::Right, Direction::Up, Direction::Down}, {0, 0, 0}},
        {{4, 4, 4}, {}, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridHelper::GetAdjacent(c.start, c.directions), c.expected);
        // The overload for a single direction must agree with a list of one.
        if (c.directions.size() == 1) {
            EXPECT_EQ(GridHelper::GetAdjacent(c.start, c.directions[0]), c.expected);
        }
    }
    EXPECT_EQ(GridHelper::GetAdjacent({2, 3, 0}, {Direction::Up, Direction::Up, Direction::Left}),
              glm::ivec3(1, 5, 0));
    EXPECT_EQ(GridHelper::GetVectorByDirection(Direction::Up), glm::ivec3(0, 1, 0));
    // The table is indexed by the number of the enum value, so its entries must stay in the enum's
    // order.
    EXPECT_EQ(GridHelper::RectDirections[static_cast<int>(Direction::Down)], glm::ivec3(0, -1, 0));
}

TEST(VectorHelperTest, PicksAndSpreadsComponents) {
    // Three different components, so that a swapped or repeated one shows up.
    const glm::vec3 v{2.0f, 3.0f, 4.0f};
    EXPECT_EQ(VectorHelper::ScaleWithZeroOneOne(v), glm::vec3(0, 3, 4));
    EXPECT_EQ(VectorHelper::ScaleWithOneZeroOne(v), glm::vec3(2, 0, 4));
    EXPECT_EQ(VectorHelper::ScaleWithOneOneZero(v), glm::vec3(2, 3, 0));
    EXPECT_EQ(VectorHelper::XY(v), glm::vec2(2, 3));
    EXPECT_EQ(VectorHelper::XZ(v), glm::vec2(2, 4));
    EXPECT_EQ(VectorHelper::YZ(v), glm::vec2(3, 4));
    // The vec2 overloads go the other way and fill the remaining axis with zero: XZ puts 4 in x
    // and 5 in z, while YX puts 4 in y and 5 in z.
    EXPECT_EQ(VectorHelper::XZ(glm::vec2(4, 5)), glm::vec3(4, 0, 5));
    EXPECT_EQ(VectorHelper::YX(glm::vec2(4, 5)), glm::vec3(0, 4, 5));
}

TEST(RandomHelperTest, SignIsMinusOneOrOneWithEvenOdds) {
    std::mt19937 generator(7);
    int minus = 0;
    int plus = 0;
    for (int i = 0; i < 10000; ++i) {
        const int sign = utils::RandomHelper::Sign(generator);
        ASSERT_TRUE(sign == -1 || sign == 1) << sign;
        (sign < 0 ? minus : plus) += 1;
    }
    // One standard deviation is 50 draws.
    EXPECT_NEAR(minus, 5000, 400);
    // The margin of 400 is eight standard deviations, so a fair sign passes whatever the seed.
    EXPECT_NEAR(plus, 5000, 400);
}

TEST(RandomHelperTest, OnUnitCircleGivesUnitDirectionsOverAllAngles) {
    std::mt19937 generator(11);
    int quadrants[4] = {};
    for (int i = 0; i < 8000; ++i) {
        const glm::vec2 p = utils::RandomHelper::OnUnitCircle(generator);
        ASSERT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.0f, 1e-5f);
        // Bit 0 is set for negative x and bit 1 for negative y, so a point at (-0.6, 0.8) counts
        // in slot 1 and one at (0.6, -0.8) in slot 2.
        quadrants[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)] += 1;
    }
    for (int count : quadrants) {
        EXPECT_NEAR(count, 2000, 250); // one standard deviation is about 39
    }
    // Two generators with equal seeds must give equal points, which shows that the draw depends on
    // nothing but the generator passed in.
    std::mt19937 again(11);
    std::mt19937 same(11);
    EXPECT_EQ(utils::RandomHelper::OnUnitCircle(again), utils::RandomHelper::OnUnitCircle(same));
}

TEST(TaskHelperTest, OnlyAFinishedTaskWithoutErrorIsSuccessful) {
    std::promise<int> done;
    done.set_value(4);
    EXPECT_TRUE(utils::TaskHelper::IsSuccessful(done.get_future().share()));

    std::promise<void> doneVoid;
    doneVoid.set_value();
    EXPECT_TRUE(utils::TaskHelper::IsSuccessful(doneVoid.get_future().share()));

    std::promise<int> faulted;
    faulted.set_exception(std::make_exception_ptr(std::runtime_error("no network")));
    // The stored exception must turn into a plain false; it may not be thrown at the caller.
    EXPECT_FALSE(utils::TaskHelper::IsSuccessful(faulted.get_future().share()));

    // Still running: answers at once instead of waiting.
    std::promise<int> running;
    // The same future is asked before and after its value arrives, so the answer has to be read
    // anew on each call.
    const std::shared_future<int> pending = running.get_future().share();
    EXPECT_FALSE(utils::TaskHelper::IsSuccessful(pending));
    running.set_value(1);
    EXPECT_TRUE(utils::TaskHelper::IsSuccessful(pending));

    bool ran = false;
    // A deferred task runs only when someone waits for it or gets its result. The flag shows that
    // merely asking does not set it off.
    const std::shared_future<void> deferred =
        std::async(std::launch::deferred, [&ran] { ran = true; }).share();
    EXPECT_FALSE(utils::TaskHelper::IsSuccessful(deferred));
    EXPECT_FALSE(ran);

    // A default-made future has no shared state, and waiting on one is undefined, so it must be
    // recognised before its status is asked for.
    EXPECT_FALSE(utils::TaskHelper::IsSuccessful(std::shared_future<int>()));
}

} // namespace
