/*
 * Checks easing curves as functions from time 0..1 to progress, and also through a tween manager
 * that applies them to a float. The parameterized tests run over ALL_EASES, so a curve in that
 * list gets its end points, landing and continuity checked without further code here. The
 * remaining tests pick curves by hand for properties that only some share: mirroring, the
 * midpoint, known values, bounces and overshoot.
 */
#include "engine/tween/Ease.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/EasePrinter.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::EvaluateEase;

// Holds no state of its own; each TEST_P below runs once for each Ease supplied by the
// instantiation, and GetParam returns it.
class EachEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EachEase, StartsAtZeroAndEndsAtOneExactly) {
    // The ends are compared exactly because a bare formula can miss them: 2^(10(t-1)) at t=0 gives
    // 2^-10, about 0.001, not 0.
    EXPECT_EQ(EvaluateEase(GetParam(), 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(GetParam(), 1.0f), 1.0f);
    // Out of range is clamped rather than extrapolated.
    EXPECT_EQ(EvaluateEase(GetParam(), -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(GetParam(), 1.5f), 1.0f);
}

TEST_P(EachEase, TweenLandsExactlyOnItsEndValue) {
    engine::TweenManager tweens;
    // 0.3 + (0.1 - 0.3) is not 0.1 in floats: the end must be written as given, not worked out.
    float value = 0.3f;
    bool completed = false;
    tweens.ToFloat([&] { return value; }, [&](float v) { value = v; }, 0.1f, 1.0f)
        .SetTarget(&value)
        .SetEase(GetParam())
        .OnComplete([&] { completed = true; });
    // Seven float steps of 1/7 may add up to slightly less or more than the full second, so
    // completion is not checked right after the loop.
    for (int i = 0; i < 7; ++i) {
        tweens.Update(1.0f / 7.0f);
    }
    tweens.Update(0.01f); // whatever the rounding of the steps, the end is reached by now
    ASSERT_TRUE(completed);
    EXPECT_EQ(value, 0.1f);
}

TEST_P(EachEase, IsContinuousInsideTheRange) {
    // A wrong constant in a piecewise formula shows up as a jump between neighbouring samples.
    float previous = EvaluateEase(GetParam(), 0.0f);
    for (int i = 1; i <= 1000; ++i) {
        const float current = EvaluateEase(GetParam(), static_cast<float>(i) / 1000.0f);
        // The limit must let steep but continuous curves pass: a quarter circle, sqrt(1-(1-t)^2),
        // already rises by about 0.045 between t=0 and t=0.001.
        EXPECT_NEAR(current, previous, 0.05f) << "at t=" << i / 1000.0f;
        previous = current;
    }
}

// The ease names become test name suffixes, which GoogleTest requires to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Tween, EachEase, ::testing::ValuesIn(engine::ALL_EASES),
                         [](const auto& info) { return std::string(engine::EaseName(info.param)); });

TEST(TweenEase, InAndOutMirrorEachOther) {
    const std::vector<std::pair<Ease, Ease>> pairs = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},     {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},
        {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& [in, out] : pairs) {
        for (float t : {0.1f, 0.25f, 0.5f, 0.8f, 0.95f}) {
            // For example, InQuad at 0.25 is 0.0625, and OutQuad at 0.75 is 0.9375, which is 1 -
            // 0.0625.
            EXPECT_NEAR(EvaluateEase(in, t), 1.0f - EvaluateEase(out, 1.0f - t), 1e-4f)
                << engine::EaseName(in) << " at " << t;
        }
    }
}

TEST(TweenEase, InOutEasesPassTheMiddleAtHalfTime) {
    for (Ease e :
         {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
          Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
        // Half time is where the two halves of an in-out curve join, so a wrong scale or offset in
        // the half used there shows up.
        EXPECT_NEAR(EvaluateEase(e, 0.5f), 0.5f, 1e-5f) << engine::EaseName(e);
    }
}

TEST(TweenEase, KnownValues) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutSine, 0.5f), 0.70710677f);
    // The first parabola is 7.5625 t^2, and 2.75^2 is 7.5625, so it reaches 1 exactly here.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBounce, 1.0f / 2.75f), 1.0f);
    // 2^(10(0.5-1)) is 2^-5, or 1/32.
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InExpo, 0.5f), 1.0f / 32.0f);
}

TEST(TweenEase, BounceLandsOnTheEndAtEveryBounce) {
    // These times, about 0.364, 0.727 and 0.909, are where one bounce arc meets the next. InBounce
    // is the mirror image, so it touches 0 at 1-t.
    for (float t : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        EXPECT_NEAR(EvaluateEase(Ease::OutBounce, t), 1.0f, 1e-5f) << t;
        EXPECT_NEAR(EvaluateEase(Ease::InBounce, 1.0f - t), 0.0f, 1e-5f) << t;
    }
}

TEST(TweenEase, BackAndElasticOvershootOthersStayInRange) {
    auto extremes = [](Ease e) {
        // Starting from 0 and 1 means that a curve inside the range reports exactly {0, 1}; only
        // an overshoot moves either bound.
        float lo = 0.0f;
        float hi = 1.0f;
        for (int i = 0; i <= 1000; ++i) {
            const float v = EvaluateEase(e, static_cast<float>(i) / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    // The Back eases overshoot by 10 %, the in-out one on each side.
    EXPECT_NEAR(extremes(Ease::InBack).first, -0.1f, 0.002f);
    EXPECT_NEAR(extremes(Ease::OutBack).second, 1.1f, 0.002f);
    EXPECT_NEAR(extremes(Ease::InOutBack).first, -0.1f, 0.002f);
    EXPECT_NEAR(extremes(Ease::InOutBack).second, 1.1f, 0.002f);
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.1f);
    for (Ease e : {Ease::Linear, Ease::InOutSine, Ease::OutQuad, Ease::InOutQuint, Ease::OutExpo,
                   Ease::InCirc, Ease::OutBounce, Ease::InOutBounce}) {
        const auto [lo, hi] = extremes(e);
        // There is no tolerance here: even a rounding error just outside 0..1 at one of the 1001
        // samples fails.
        EXPECT_GE(lo, 0.0f) << engine::EaseName(e);
        EXPECT_LE(hi, 1.0f) << engine::EaseName(e);
    }
}

} // namespace
