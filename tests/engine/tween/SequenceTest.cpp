/*
 * Checks timelines built from tweens, pauses, callbacks and other timelines. Each test makes its
 * own manager and sequence, places the elements, and then steps time by hand, comparing plain
 * floats and logs with what the timeline should have reached. Building must come before the first
 * update: once placed, a tween is timed and ended by its sequence, and a sequence that has started
 * takes no more elements. The later tests cover ending a timeline early, by kill, by completion or
 * from one of its own callbacks, and misuse while building.
 */
#include "engine/tween/Sequence.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::TweenManager;

// A float with the getter and setter a tween needs. Both lambdas hold this object's address, so it
// must stay in place and outlive any update that may still write to it.
struct Value {
    float v = 0.0f;
    std::function<float()> Get() {
        return [this] { return v; };
    }
    std::function<void(float)> Set() {
        return [this](float x) { v = x; };
    }
};

// Linear easing makes the expected value a plain share of the time passed. The value's own address
// serves as the target unless a test sets another.
Tween Linear(TweenManager& tweens, Value& value, float end, float duration) {
    return tweens.ToFloat(value.Get(), value.Set(), end, duration).SetTarget(&value).SetEase(Ease::Linear);
}

TEST(TweenSequence, AppendPlacesAtTheEndJoinAtTheStartOfTheLastOne) {
    TweenManager tweens;
    Value a;
    Value b;
    Value c;
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens, a, 1.0f, 1.0f))
        .Join(Linear(tweens, b, 1.0f, 0.5f))
        .Append(Linear(tweens, c, 1.0f, 1.0f));
    // The first tween fills 0 to 1 s, the joined one 0 to 0.5 s inside it, and the last 1 to 2 s.
    EXPECT_FLOAT_EQ(seq.GetDuration(), 2.0f);
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(a.v, 0.25f);
    EXPECT_FLOAT_EQ(b.v, 0.5f); // joined: runs with the first
    EXPECT_EQ(c.v, 0.0f);
    tweens.Update(0.75f);
    EXPECT_EQ(a.v, 1.0f);
    EXPECT_EQ(b.v, 1.0f);
    EXPECT_EQ(c.v, 0.0f); // appended after the longer of the two, at 1 s
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(c.v, 0.5f);
    tweens.Update(0.5f);
    EXPECT_EQ(c.v, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenSequence, AnAppendedTweenStartsFromWhereThePreviousLeftTheValue) {
    TweenManager tweens;
    Value x;
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens, x, 1.0f, 1.0f)).Append(Linear(tweens, x, 3.0f, 1.0f));
    tweens.Update(1.5f); // crosses from the first into the second in one step
    // The second tween reads its start when its turn comes and finds 1, so half way to 3 is 2. A
    // start read while building would be 0 and give 1.5.
    EXPECT_FLOAT_EQ(x.v, 2.0f);
    tweens.Update(0.5f);
    EXPECT_EQ(x.v, 3.0f);
}

TEST(TweenSequence, InsertIntervalAndCallbacksKeepTheirTimes) {
    TweenManager tweens;
    Value x;
    std::vector<std::string> log;
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback([&] { log.push_back("start"); })
        .AppendInterval(1.0f)
        .AppendCallback([&] { log.push_back("after interval"); })
        .Insert(0.5f, Linear(tweens, x, 1.0f, 1.0f))
        .InsertCallback(0.75f, [&] { log.push_back("inserted"); })
        .OnComplete([&] { log.push_back("complete"); });
    // The inserted tween runs from 0.5 to 1.5 s and so stretches a timeline that the interval
    // alone would end at 1 s. Callbacks take no time.
    EXPECT_FLOAT_EQ(seq.GetDuration(), 1.5f);
    tweens.Update(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(x.v, 0.0f);
    tweens.Update(0.5f);
    // Both callbacks fall within this one step, and they run in the order they were placed, not by
    // time: the one at 1 s comes before the one at 0.75 s.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after interval", "inserted"}));
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    tweens.Update(0.5f);
    EXPECT_EQ(log.back(), "complete");
    EXPECT_EQ(x.v, 1.0f);
}

TEST(TweenSequence, ChildDelaysLoopsAndCompletionsPlayInsideTheTimeline) {
    TweenManager tweens;
    Value x;
    int childCompletions = 0;
    Sequence seq = tweens.CreateSequence();
    Tween child = Linear(tweens, x, 1.0f, 0.5f).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo);
    child.OnComplete([&] { ++childCompletions; });
    seq.Append(child);
    // The delay is part of the child's place on the timeline: 0.5 + 2 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(seq.GetDuration(), 1.5f);
    tweens.Update(0.5f);
    EXPECT_EQ(x.v, 0.0f);
    tweens.Update(0.5f);
    EXPECT_EQ(x.v, 1.0f);
    tweens.Update(0.25f);
    // At 1.25 s the child is half way through its backward loop, on its way from 1 to 0.
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_FLOAT_EQ(child.GetElapsed(), 0.75f); // its delay not counted
    EXPECT_EQ(childCompletions, 0);
    tweens.Update(0.25f);
    EXPECT_EQ(x.v, 0.0f);
    // Completion is reported once, after the last of the child's loops, not at the turn.
    EXPECT_EQ(childCompletions, 1);
}

// The showroom turntable: a yoyo bob joined with an incremental half turn, looped for ever.
TEST(TweenSequence, EndlessRestartWithYoyoAndIncrementalChildren) {
    TweenManager tweens;
    Value height;
    Value angle;
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.ToFloat(height.Get(), height.Set(), 0.25f, 2.0f)
                   .SetTarget(&height)
                   .SetEase(Ease::InOutSine)
                   .SetLoops(2, LoopType::Yoyo))
        .Join(Linear(tweens, angle, 180.0f, 2.0f).SetLoops(2, LoopType::Incremental))
        .SetLoops(-1, LoopType::Restart);
    // Each child counts with both of its loops, 2 * 2 s, and they run side by side.
    EXPECT_FLOAT_EQ(seq.GetDuration(), 4.0f);
    tweens.Update(2.0f);
    EXPECT_EQ(height.v, 0.25f);
    EXPECT_EQ(angle.v, 180.0f);
    tweens.Update(1.0f);
    // At 3 s both children are half way through their second loop. The yoyo is coming back down,
    // while the incremental one goes on from 180 towards 360.
    EXPECT_FLOAT_EQ(height.v, 0.125f);
    EXPECT_FLOAT_EQ(angle.v, 270.0f);
    tweens.Update(0.75f);
    EXPECT_FLOAT_EQ(angle.v, 337.5f);
    tweens.Update(0.75f); // the second loop starts over from the first loop's start values
    // 4.5 s is 0.5 s into the second pass, a quarter of a 2 s loop: 180 * 0.25 = 45. Had the angle
    // carried on from 360, it would be 405.
    EXPECT_FLOAT_EQ(angle.v, 45.0f);
    EXPECT_NEAR(height.v, 0.25f * engine::EvaluateEase(Ease::InOutSine, 0.25f), 1e-6f);
    EXPECT_TRUE(seq.IsActive());
    // Restart writes the starting values back at once, with no update in between.
    seq.Restart();
    EXPECT_EQ(angle.v, 0.0f);
    EXPECT_EQ(height.v, 0.0f);
}

TEST(TweenSequence, EachLoopRunsItsCallbacksAndCompletesItsTweensAgain) {
    TweenManager tweens;
    Value x;
    int starts = 0;
    int ends = 0;
    int childCompletions = 0;
    std::vector<float> valueAtEnd;
    Sequence seq = tweens.CreateSequence();
    seq.AppendCallback([&] { ++starts; })
        .Append(Linear(tweens, x, 1.0f, 1.0f).OnComplete([&] { ++childCompletions; }))
        .AppendCallback([&] {
            ++ends;
            valueAtEnd.push_back(x.v);
        })
        .SetLoops(3, LoopType::Restart);
    // 12 steps of 0.3 s make 3.6 s, enough for three loops of 1 s. The step from 0.9 to 1.2 has to
    // finish one loop and begin the next.
    for (int i = 0; i < 12; ++i) {
        tweens.Update(0.3f); // steps that straddle the loop ends
    }
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(childCompletions, 3);
    // Even when a step runs past the loop's end, the tween is set to its end value before the
    // closing callback runs, and the rewind comes after that.
    EXPECT_EQ(valueAtEnd, (std::vector<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenSequence, RestartRewindsSoTheFirstPlacedTweenHasTheLastWord) {
    TweenManager tweens;
    Value x;
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens, x, 1.0f, 1.0f)).Append(Linear(tweens, x, 2.0f, 1.0f));
    // By now both tweens have started on the same value, one from 0 and the other from 1, so a
    // rewind has two starting values to write and the order decides which one stays.
    tweens.Update(1.5f);
    seq.Restart();
    EXPECT_EQ(x.v, 0.0f); // not the second tween's start (1)
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST(TweenSequence, YoyoLoopsPlayTheTimelineBackwards) {
    TweenManager tweens;
    Value x;
    std::vector<float> seenAtCallback;
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens, x, 1.0f, 1.0f))
        .InsertCallback(0.5f, [&] { seenAtCallback.push_back(x.v); })
        .SetLoops(2, LoopType::Yoyo);
    tweens.Update(0.75f);
    tweens.Update(0.5f); // at 0.75 s of the backward loop
    EXPECT_FLOAT_EQ(x.v, 0.75f);
    // Takes the timeline from 0.75 s back to 0, passing the callback's place at 0.5 s for the
    // second time.
    tweens.Update(0.75f);
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_EQ(seenAtCallback.size(), 2u); // passed forwards, then backwards
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenSequence, NestedSequencesPlayAsOneElement) {
    TweenManager tweens;
    Value x;
    Value y;
    Sequence inner = tweens.CreateSequence();
    inner.Append(Linear(tweens, x, 1.0f, 0.5f)).Append(Linear(tweens, x, 0.0f, 0.5f)).SetLoops(2);
    Sequence outer = tweens.CreateSequence();
    outer.Append(inner).Append(Linear(tweens, y, 1.0f, 1.0f));
    // The inner sequence lasts 1 s and plays twice as one block, and the last tween adds 1 s.
    EXPECT_FLOAT_EQ(outer.GetDuration(), 3.0f);
    tweens.Update(1.25f);
    // 1.25 s is 0.25 s into the inner sequence's second pass, half way up its first tween.
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    tweens.Update(1.25f);
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_FLOAT_EQ(y.v, 0.5f);
}

TEST(TweenSequence, KillingTheSequenceKillsWhatIsInside) {
    TweenManager tweens;
    Value x;
    int kills = 0;
    Tween child = Linear(tweens, x, 1.0f, 1.0f).OnKill([&] { ++kills; });
    Sequence seq = tweens.CreateSequence();
    seq.Append(child);
    EXPECT_EQ(tweens.GetActiveCount(), 1); // the child now belongs to the sequence
    child.Kill();                          // control goes through the sequence
    // Kill on a tween inside a sequence has no effect: it stays active until the sequence itself
    // is killed.
    EXPECT_TRUE(child.IsActive());
    tweens.Update(0.5f);
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(kills, 1);
    tweens.Update(1.0f);
    // Killing neither finishes nor rewinds: the value stays where the last update left it.
    EXPECT_FLOAT_EQ(x.v, 0.5f);
}

TEST(TweenSequence, KillByTheTargetOfATweenInsideKillsTheSequence) {
    TweenManager tweens;
    Value x;
    int object = 0;
    Sequence seq = tweens.CreateSequence();
    // Replaces the target that the helper set. The int is never read or written and only lends its
    // address as a key.
    seq.AppendInterval(1.0f).Append(Linear(tweens, x, 1.0f, 1.0f).SetTarget(&object));
    EXPECT_TRUE(tweens.IsTweening(&object));
    // The tween is found although its turn has not come yet. Its sequence goes with it, and the
    // pair counts as one.
    EXPECT_EQ(tweens.KillByTarget(&object), 1);
    EXPECT_FALSE(seq.IsActive());
    tweens.Update(3.0f);
    EXPECT_EQ(x.v, 0.0f);
}

TEST(TweenSequence, CompletingRunsEveryRemainingCallbackAndEndsEveryTween) {
    TweenManager tweens;
    Value x;
    Value y;
    std::vector<std::string> log;
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens, x, 1.0f, 1.0f).OnComplete([&] { log.push_back("x"); }))
        .AppendCallback([&] { log.push_back("callback"); })
        .Append(Linear(tweens, y, 2.0f, 1.0f).OnComplete([&] { log.push_back("y"); }))
        .OnComplete([&] { log.push_back("sequence"); });
    tweens.Update(0.5f);
    seq.Complete();
    // The rest of the timeline is played in order, with callbacks and child completions where they
    // belong, and the sequence's own completion comes last.
    EXPECT_EQ(log, (std::vector<std::string>{"x", "callback", "y", "sequence"}));
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_EQ(y.v, 2.0f);
}

TEST(TweenSequence, ACallbackKillingAllStopsTheTimelineAtOnce) {
    TweenManager tweens;
    Value x;
    bool completed = false;
    Sequence seq = tweens.CreateSequence();
    // The callback stands at time 0 and kills the sequence while it is being updated. The rest of
    // that 2 s step must then neither start the tween nor report completion.
    seq.AppendCallback([&] { tweens.KillAll(); }).Append(Linear(tweens, x, 1.0f, 1.0f)).OnComplete([&] {
        completed = true;
    });
    tweens.Update(2.0f);
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenSequence, BuildingMistakesAreRefused) {
    TweenManager tweens;
    Value x;
    Sequence seq = tweens.CreateSequence();
    Tween inside = Linear(tweens, x, 1.0f, 1.0f);
    seq.Append(inside);
    EXPECT_THROW(tweens.CreateSequence().Append(inside), std::logic_error); // already in a sequence
    EXPECT_THROW(inside.SetLoops(2), std::logic_error);                     // its timing is fixed now
    EXPECT_THROW(seq.Append(seq), std::logic_error);
    EXPECT_THROW(seq.Append(Tween{}), std::logic_error);
    Tween playing = Linear(tweens, x, 1.0f, 5.0f);
    // Starts both the free tween and the sequence. The refusals above must come first, while the
    // sequence still takes elements; those below depend on something having started.
    tweens.Update(0.1f);
    EXPECT_THROW(tweens.CreateSequence().Append(playing), std::logic_error);
    EXPECT_THROW(seq.Append(Linear(tweens, x, 1.0f, 1.0f)), std::logic_error); // seq has started
    EXPECT_THROW(seq.AppendInterval(1.0f), std::logic_error);
}

TEST(TweenSequence, AppendingToAKilledSequenceKillsTheTweenInsteadOfPlayingItAlone) {
    TweenManager tweens;
    Value x;
    Sequence seq = tweens.CreateSequence();
    tweens.KillAll();
    Tween t = Linear(tweens, x, 1.0f, 1.0f);
    // Unlike a sequence that has started, a killed one does not throw. The tween is killed with
    // it, since left alone it would play at once instead of in its place.
    seq.Append(t);
    EXPECT_FALSE(t.IsActive());
    tweens.Update(1.0f);
    EXPECT_EQ(x.v, 0.0f);
}

TEST(TweenSequence, AnEndlessTweenInsidePlaysOnce) {
    TweenManager tweens;
    Value x;
    Sequence seq = tweens.CreateSequence();
    seq.Append(Linear(tweens, x, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo));
    // Endless loops would leave the timeline without an end, so the tween counts as a single pass
    // of 1 s and stops at 1, without the way back.
    EXPECT_FLOAT_EQ(seq.GetDuration(), 1.0f);
    tweens.Update(1.0f);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

} // namespace
