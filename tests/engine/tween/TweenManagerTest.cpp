/*
 * Steps a TweenManager by hand with Update(seconds), without an engine, and compares what the
 * tweens write with values worked out from the elapsed time. A tween reads its start through a
 * getter, writes through a setter and is configured by chained calls before the first update; the
 * returned handle then tells whether it is still running. The tests go from plain interpolation,
 * delays and loops to punches, and end with setters that throw and arguments that are refused.
 * Each test has its own manager, so no tween carries over from one to the next.
 */
#include "engine/tween/TweenManager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenValueProbe.h"
#include "engine/tween/EasePrinter.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using tweentest::Advance;
using tweentest::FRAME;
using tweentest::owner;
using tweentest::Value;

TEST(TweenValue, LinearFloatFollowsTime) {
    TweenManager tweens;
    Value x;
    tweens.ToFloat(x.Get(), x.Set(), 4.0f, 1.0f).SetTarget(&x).SetEase(Ease::Linear);
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(x.v, 1.0f);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(x.v, 3.0f);
    tweens.Update(0.25f);
    EXPECT_EQ(x.v, 4.0f);
}

// The ease is fixed when the tween is made, so changing the default affects later tweens only. At
// half time OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad 0.5 * 0.5 = 0.25.
TEST(TweenValue, DefaultEaseIsOutQuadAndSettable) {
    TweenManager tweens;
    EXPECT_EQ(tweens.GetDefaultEase(), Ease::OutQuad);
    Value a;
    tweens.ToFloat(a.Get(), a.Set(), 1.0f, 1.0f).SetTarget(&a);
    tweens.SetDefaultEase(Ease::InQuad);
    Value b;
    tweens.ToFloat(b.Get(), b.Set(), 1.0f, 1.0f).SetTarget(&b);
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(a.v, 0.75f); // made before the change
    EXPECT_FLOAT_EQ(b.v, 0.25f);
}

TEST(TweenValue, VectorsAndColourInterpolatePerComponent) {
    TweenManager tweens;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{1.0f, 2.0f, 3.0f};
    glm::vec4 colour{0.0f, 0.0f, 0.0f, 0.0f};
    tweens.ToVec2([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, {2.0f, -2.0f}, 1.0f)
        .SetTarget(&v2)
        .SetEase(Ease::Linear);
    tweens.ToVec3([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, {3.0f, 2.0f, 1.0f}, 1.0f)
        .SetTarget(&v3)
        .SetEase(Ease::Linear);
    tweens.ToColor([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, {0.0f, 0.0f, 0.0f, 0.5f}, 0.25f)
        .SetTarget(&colour)
        .SetEase(Ease::Linear);
    // Half of the colour's 0.25 s, so alpha is half of 0.5.
    tweens.Update(0.125f);
    EXPECT_FLOAT_EQ(colour.a, 0.25f);
    // The time is now 0.5 s: the vectors are halfway, with v3.x rising from 1 to 2 and v3.z
    // falling from 3 to 2. The colour ended at 0.25 s and must stay on its end value although the
    // manager goes on.
    tweens.Update(0.375f);
    EXPECT_FLOAT_EQ(v2.x, 1.0f);
    EXPECT_FLOAT_EQ(v2.y, -1.0f);
    EXPECT_FLOAT_EQ(v3.x, 2.0f);
    EXPECT_FLOAT_EQ(v3.y, 2.0f);
    EXPECT_FLOAT_EQ(v3.z, 2.0f);
    EXPECT_EQ(colour, glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
}

TEST(TweenValue, VirtualFloatReportsEveryValue) {
    TweenManager tweens;
    std::vector<float> seen;
    bool done = false;
    tweens.VirtualFloat(0.0f, 2.0f, 1.0f, [&](float v) { seen.push_back(v); })
        .SetTarget(&owner)
        .SetEase(Ease::Linear)
        .OnComplete([&] { done = true; });
    for (int i = 0; i < 4; ++i) {
        tweens.Update(0.25f);
    }
    // The start value 0 is not reported: the first call comes with the first update, already a
    // quarter of the way along, and the last one brings the end value.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 1.5f, 2.0f}));
    EXPECT_TRUE(done);
}

TEST(TweenValue, StartsOnTheNextUpdateAndReadsItsStartThen) {
    TweenManager tweens;
    Value x;
    x.v = 1.0f;
    tweens.ToFloat(x.Get(), x.Set(), 3.0f, 1.0f).SetTarget(&x).SetEase(Ease::Linear);
    x.v = 2.0f; // changed after creation, before the first update: the tween starts from here
    // Creating a tween must not write anything; the setter is first called from Update.
    EXPECT_TRUE(x.written.empty());
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(x.v, 2.5f);
}

TEST(TweenValue, DurationZeroCompletesOnTheNextUpdateWithTheEndValue) {
    TweenManager tweens;
    Value x;
    int completions = 0;
    Tween t = tweens.ToFloat(x.Get(), x.Set(), 5.0f, 0.0f).SetTarget(&x).OnComplete([&] { ++completions; });
    // Even with no duration the work is left to Update, so the creator still has a live handle and
    // time to add callbacks.
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_TRUE(t.IsActive());
    tweens.Update(FRAME);
    EXPECT_EQ(x.v, 5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // One write only: the end value is not preceded by a write of the start value.
    EXPECT_EQ(x.written.size(), 1u);
}

TEST(TweenValue, DelayHoldsTheStartAndIsNotPartOfPlayTime) {
    TweenManager tweens;
    Value x;
    Tween t = tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f).SetTarget(&x).SetEase(Ease::Linear).SetDelay(0.5f);
    tweens.Update(0.25f);
    x.v = 10.0f; // still in the delay: the start value is read when it ends
    tweens.Update(0.25f);
    EXPECT_EQ(x.v, 10.0f); // the delay is over: started from the new value
    tweens.Update(0.5f);
    // Halfway from the re-read start 10 to the end 1 is 5.5. GetElapsed gives 0.5 although 1 s has
    // passed, because the delay is left out.
    EXPECT_FLOAT_EQ(x.v, 5.5f);
    EXPECT_FLOAT_EQ(t.GetElapsed(), 0.5f);
    tweens.Update(0.5f);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenValue, DelayLeftoverCarriesIntoThePlay) {
    TweenManager tweens;
    Value x;
    tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f).SetTarget(&x).SetEase(Ease::Linear).SetDelay(0.3f);
    tweens.Update(0.5f); // 0.3 of delay, then 0.2 of play
    EXPECT_NEAR(x.v, 0.2f, 1e-6f);
}

// 1/60 has no exact float, so 120 steps only add up to about 2 s. Completion must still fall in
// frame 120 and not slip to 121 through rounding. The empty callback is accepted here, unlike the
// empty getters and setters refused further down.
TEST(TweenValue, TwoSecondsOfFramesCompleteAfterExactly120Frames) {
    TweenManager tweens;
    int frame = 0;
    int completedAt = -1;
    // Runs inside Update, before the loop increments frame, so it records the number of the frame
    // that completed the tween. The limit of 200 ends the loop if completion never comes.
    tweens.VirtualFloat(0.0f, 2.0f, 2.0f, {}).SetTarget(&owner).SetEase(Ease::Linear).OnComplete([&] {
        completedAt = frame;
    });
    for (frame = 1; frame <= 200 && completedAt < 0; ++frame) {
        tweens.Update(FRAME);
    }
    EXPECT_EQ(completedAt, 120);
}

struct LoopCase {
    const char* name;
    LoopType type;
    // -1 repeats without end, so such a case must set completes to false.
    int loops;
    std::vector<float> expected; // value after each 0.5 s step of a 0 -> 1 linear tween of 1 s
    bool completes;
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << c.name;
}

class TweenLoops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoops, ValuesAlongTheWay) {
    const LoopCase& c = GetParam();
    TweenManager tweens;
    Value x;
    int completions = 0;
    Tween t = tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f)
                  .SetTarget(&x)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&] { ++completions; });
    std::vector<float> seen;
    // The length of expected decides how long the case runs: a finite case needs two entries per
    // loop to reach its completion.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        tweens.Update(0.5f);
        seen.push_back(x.v);
    }
    // Exact comparison works because the steps and values are multiples of 0.5, which floats hold
    // without rounding.
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_EQ(t.IsActive(), !c.completes);
}

// The cases differ at the loop boundary. After 1 s Restart already shows the next loop's start, 0,
// while Yoyo and Incremental show 1; Yoyo then turns back and Incremental adds another 1 per loop,
// reaching 3 after three. The names become part of the test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenLoops,
    ::testing::Values(
        LoopCase{"Restart", LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f}, true},
        LoopCase{"Yoyo", LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f}, true},
        LoopCase{"YoyoThree", LoopType::Yoyo, 3, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}, true},
        LoopCase{"Incremental", LoopType::Incremental, 3, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}, true},
        LoopCase{"EndlessYoyo", LoopType::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0.5f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TweenValue, YoyoReplaysTheEaseBackwards) {
    TweenManager tweens;
    Value x;
    tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f)
        .SetTarget(&x)
        .SetEase(Ease::InQuad)
        .SetLoops(2, LoopType::Yoyo);
    tweens.Update(0.25f);
    const float forwardAtQuarter = x.v;
    // The time is now 1.75 s, 0.75 s into the backward loop, which mirrors to 0.25 s forward: 0.25
    // * 0.25 = 0.0625 both times. Easing the way back afresh would give 1 - 0.75 * 0.75 = 0.4375.
    tweens.Update(1.5f); // 0.25 s before the end of the backward loop
    EXPECT_FLOAT_EQ(x.v, forwardAtQuarter);
}

TEST(TweenPunch, ShakesAboutTheRestAndEndsExactlyThere) {
    TweenManager tweens;
    glm::vec3 scale{1.0f, 2.0f, 1.0f};
    float highest = 0.0f;
    float lowest = 10.0f;
    Tween t = tweens
                  .Punch([&] { return scale; }, [&](glm::vec3 s) { scale = s; }, {1.1f, 1.1f, 0.0f}, 0.25f,
                         10, 1.0f)
                  .SetTarget(&scale);
    // Added through the handle after creation but before the first update, so no step is missed.
    // The extremes start out of the way, at 0 and 10, for the first sample to replace them.
    t.OnUpdate([&] {
        highest = std::max(highest, scale.x);
        lowest = std::min(lowest, scale.x);
    });
    // 30 frames, twice the punch's duration, so the checks see the state after its end. The rest
    // value must come back exactly, not nearly.
    Advance(tweens, 0.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(scale, glm::vec3(1.0f, 2.0f, 1.0f));
    EXPECT_GT(highest, 1.5f);
    EXPECT_LT(lowest, 0.7f); // elasticity 1 swings past the rest the other way
}

TEST(TweenPunch, SwingsDieDownOverTheDuration) {
    TweenManager tweens;
    glm::vec3 scale{0.0f};
    float early = 0.0f;
    float late = 0.0f;
    float middle = 0.0f;
    int frame = 0;
    tweens.Punch([&] { return scale; }, [&](glm::vec3 s) { scale = s; }, glm::vec3(1.0f), 1.0f, 10, 1.0f)
        .SetTarget(&scale)
        .OnUpdate([&] {
            ++frame;
            // Sorts the 100 steps into the first quarter, the last quarter and the rest. The
            // reference picks which peak is raised; middle only takes the samples that belong to
            // neither end.
            float& peak = frame <= 25 ? early : (frame > 75 ? late : middle);
            peak = std::max(peak, std::abs(scale.x));
        });
    Advance(tweens, 1.0f, 0.01f);
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, early * 0.4f);
}

TEST(TweenPunch, ZeroElasticityNeverGoesPastTheRest) {
    TweenManager tweens;
    glm::vec3 scale{1.0f};
    // Starts at the rest value itself, so a single sample below 1 would show.
    float lowest = 1.0f;
    tweens.Punch([&] { return scale; }, [&](glm::vec3 s) { scale = s; }, glm::vec3(0.5f), 1.0f, 5, 0.0f)
        .SetTarget(&scale)
        .OnUpdate([&] { lowest = std::min(lowest, scale.x); });
    Advance(tweens, 1.0f, 0.01f);
    EXPECT_GE(lowest, 1.0f);
    EXPECT_EQ(scale, glm::vec3(1.0f));
}

TEST(TweenPunch, KillingWithCompletionRestoresTheRestMidShake) {
    TweenManager tweens;
    glm::vec3 scale{1.0f};
    tweens.Punch([&] { return scale; }, [&](glm::vec3 s) { scale = s; }, glm::vec3(0.03f), 0.2f, 1, 1.0f)
        .SetTarget(&scale)
        .SetId("punchLeftBall");
    tweens.Update(0.05f);
    EXPECT_NE(scale, glm::vec3(1.0f));
    // The true asks for completion. A punch ends where it began, so completing it puts the scale
    // back instead of leaving it a quarter of the way through the shake.
    EXPECT_EQ(tweens.KillById("punchLeftBall", true), 1);
    EXPECT_EQ(scale, glm::vec3(1.0f));
}

TEST(TweenSafeMode, OnCatchesAThrowingSetterAndKillsOnlyThatTween) {
    TweenManager tweens; // safe mode is on by default
    ASSERT_TRUE(tweens.GetOptions().safeMode);
    Value good;
    bool brokenCompleted = false;
    Tween broken =
        tweens.ToFloat([] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1.0f, 1.0f)
            .SetTarget(&owner)
            .OnComplete([&] { brokenCompleted = true; });
    tweens.ToFloat(good.Get(), good.Set(), 1.0f, 1.0f).SetTarget(&good).SetEase(Ease::Linear);
    // The broken tween was made first, so the good one reaching 0.5 in this same update shows that
    // the error did not cut the update short.
    EXPECT_NO_THROW(tweens.Update(0.5f));
    EXPECT_FALSE(broken.IsActive());
    EXPECT_FLOAT_EQ(good.v, 0.5f);
    // Goes past the 1 s end of both tweens: one killed by an error must not report completion
    // later.
    tweens.Update(1.0f);
    EXPECT_FALSE(brokenCompleted);
}

TEST(TweenSafeMode, OffLetsTheErrorOutAndTheManagerGoesOn) {
    TweenManager tweens;
    tweens.Init(engine::TweenOptions{.safeMode = false});
    Value good;
    int calls = 0;
    tweens
        .VirtualFloat(0.0f, 1.0f, 1.0f,
                      [&](float) {
                          if (++calls == 1) {
                              throw std::runtime_error("first frame");
                          }
                      })
        .SetTarget(&owner);
    tweens.ToFloat(good.Get(), good.Set(), 1.0f, 1.0f).SetTarget(&good).SetEase(Ease::Linear);
    // The exception leaves Update before the good tween has its turn. The thrower is not killed,
    // which is why it is called a second time and KillAll still finds two tweens.
    EXPECT_THROW(tweens.Update(0.25f), std::runtime_error);
    tweens.Update(0.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(good.v, 0.25f); // skipped in the frame that threw, then on its way again
    EXPECT_EQ(tweens.KillAll(), 2);
}

TEST(TweenErrors, EmptyGetterOrSetterIsRefusedAtCreation) {
    TweenManager tweens;
    EXPECT_THROW(tweens.ToFloat(
                     {}, [](float) {}, 1.0f, 1.0f),
                 std::invalid_argument);
    EXPECT_THROW(tweens.ToColor([] { return glm::vec4(0.0f); }, {}, glm::vec4(1.0f), 1.0f),
                 std::invalid_argument);
    // A refused call must not leave a half-made tween in the manager.
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

} // namespace
