// Killing, callbacks and handles of the tween library.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenValueProbe.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using tweentest::Advance;
using tweentest::FRAME;
using tweentest::owner;
using tweentest::Value;

// Half of a linear one-second tween leaves 0.5. The later update of a full second would carry the
// value to 1 if the killed tween still played.
TEST(TweenKill, WithoutCompletingLeavesTheValueAndSkipsOnComplete) {
    TweenManager tweens;
    Value x;
    bool completed = false;
    int kills = 0;
    Tween t = tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f)
                  .SetTarget(&x)
                  .SetEase(Ease::Linear)
                  .OnComplete([&] { completed = true; })
                  .OnKill([&] { ++kills; });
    tweens.Update(0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(kills, 1);
    tweens.Update(1.0f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_FALSE(completed);
    t.Kill(); // a second kill of a gone tween does nothing
    EXPECT_EQ(kills, 1);
}

TEST(TweenKill, CompletingJumpsToTheEndAndFiresOnCompleteOnce) {
    TweenManager tweens;
    Value x;
    int completions = 0;
    int kills = 0;
    Tween t = tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f)
                  .SetTarget(&x)
                  .SetLoops(3, LoopType::Incremental)
                  .OnComplete([&] { ++completions; })
                  .OnKill([&] { ++kills; });
    tweens.Update(0.3f);
    // Completing takes effect inside the call, without waiting for an update. It skips the loops
    // that are left: with three incremental loops of +1 each, the end is 3, not 1.
    t.Complete();
    EXPECT_EQ(x.v, 3.0f); // the end of the last loop
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kills, 1);
    tweens.Update(1.0f);
    EXPECT_EQ(completions, 1);
}

TEST(TweenKill, CompletingATweenThatHasNotStartedReadsItsStartFirst) {
    TweenManager tweens;
    Value x;
    x.v = 4.0f;
    tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f)
        .SetTarget(&x)
        .SetLoops(2, LoopType::Yoyo)
        .SetDelay(5.0f)
        .SetId("pending");
    // The tween is still in its 5 s delay and has not called its getter. Completing must read the
    // 4 first, because two yoyo loops end at the start value, and that value would otherwise be
    // unknown.
    EXPECT_EQ(tweens.KillById("pending", true), 1);
    EXPECT_EQ(x.v, 4.0f); // a yoyo ends where it started
}

TEST(TweenKill, ByIdByTargetAndAllCountWhatTheyKill) {
    TweenManager tweens;
    // These two integers serve only as addresses: a target is matched by pointer, and its content
    // plays no part.
    int a = 0;
    int b = 0;
    Value x;
    Value y;
    Value z;
    Tween tx = tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f).SetId("punch").SetTarget(&a);
    Tween ty = tweens.ToFloat(y.Get(), y.Set(), 1.0f, 1.0f).SetId("punch").SetTarget(&b);
    Tween tz = tweens.ToFloat(z.Get(), z.Set(), 1.0f, 1.0f).SetId("other").SetTarget(&b);
    EXPECT_EQ(tweens.KillByTarget(&a), 1);
    EXPECT_FALSE(tx.IsActive());
    EXPECT_TRUE(ty.IsActive());
    EXPECT_EQ(tweens.KillById("missing"), 0);
    // A null target matches nothing, rather than standing for every tween or for those without a
    // target.
    EXPECT_EQ(tweens.KillByTarget(nullptr), 0);
    // Both of the first two tweens had this id, but one went with target a, so one is left to
    // count. The true argument completes it, which writes the end value 1 to y.
    EXPECT_EQ(tweens.KillById("punch", true), 1);
    EXPECT_EQ(y.v, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(&b));
    EXPECT_EQ(tweens.GetActiveCount(), 1);
    EXPECT_EQ(tweens.KillAll(), 1);
    EXPECT_FALSE(tz.IsActive());
    EXPECT_EQ(tweens.GetActiveCount(), 0);
    EXPECT_EQ(tweens.KillAll(), 0);
}

TEST(TweenKill, ByTargetFollowsAChangeOfTargetAndForgetsGoneTweens) {
    TweenManager tweens;
    int a = 0;
    int b = 0;
    // VirtualFloat takes an empty setter, so these tweens keep time and write nothing. What is
    // tested here is the manager's record of which tweens belong to which target.
    Tween t = tweens.VirtualFloat(0.0f, 1.0f, 1.0f, {}).SetTarget(&a);
    t.SetTarget(&b);
    // Changing the target must take the tween out of the old target's record as well as add it to
    // the new one. Otherwise a later kill for a would stop a tween that now belongs to b.
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_EQ(tweens.KillByTarget(&a), 0);
    EXPECT_TRUE(tweens.IsTweening(&b));
    tweens.VirtualFloat(0.0f, 1.0f, 0.1f, {}).SetTarget(&a);
    tweens.Update(0.2f); // completed and gone
    EXPECT_FALSE(tweens.IsTweening(&a));
    EXPECT_EQ(tweens.KillByTarget(&a), 0);
    Tween again = tweens.VirtualFloat(0.0f, 1.0f, 1.0f, {}).SetTarget(&a);
    engine::Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.VirtualFloat(0.0f, 1.0f, 1.0f, {}).SetTarget(&b)).SetTarget(&a);
    // Two distinct targets are counted, not four entries: a has a tween and the sequence, b has
    // the first tween and the one inside the sequence.
    EXPECT_EQ(tweens.GetTrackedTargetCount(), 2u);
    EXPECT_EQ(tweens.KillByTarget(&a), 2);
    // Killing a's sequence took its inner tween with it, although that tween has b as its target.
    // Just the first tween is left for b, hence 1.
    EXPECT_EQ(tweens.KillByTarget(&b), 1);
    // Nothing stays behind for targets whose tweens are gone, level after level.
    EXPECT_EQ(tweens.GetTrackedTargetCount(), 0u);
}

TEST(TweenKill, KillAllCancelsPendingCompletions) {
    TweenManager tweens;
    int fired = 0;
    tweens.VirtualFloat(0.0f, 2.0f, 4.0f, {}).SetTarget(&owner).SetEase(Ease::Linear).OnComplete([&] {
        ++fired;
    });
    tweens.VirtualFloat(0.0f, 1.0f, 1.0f, {}).SetTarget(&owner).SetDelay(3.0f).OnComplete([&] { ++fired; });
    // After 2 s the first tween is halfway and the second is still in its 3 s delay. Both count as
    // active, so KillAll returns 2. Ten more seconds pass both of their ends.
    Advance(tweens, 2.0f);
    EXPECT_EQ(tweens.KillAll(), 2);
    Advance(tweens, 10.0f);
    EXPECT_EQ(fired, 0);
}

TEST(TweenKill, KillAllCompletingFiresEachOnCompleteAndKeepsTweensMadeByThem) {
    TweenManager tweens;
    Value x;
    std::vector<std::string> order;
    Tween follow;
    tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f).SetTarget(&x).OnComplete([&] {
        order.push_back("first");
        // Made while KillAll is going through the tweens. It must be neither killed nor counted:
        // the result stays 2, and this tween is still active afterwards. The completions run in
        // the order the tweens were created.
        follow = tweens.VirtualFloat(0.0f, 1.0f, 1.0f, {}).SetTarget(&owner);
    });
    tweens.VirtualFloat(0.0f, 1.0f, 1.0f, {}).SetTarget(&owner).OnComplete([&] {
        order.push_back("second");
    });
    EXPECT_EQ(tweens.KillAll(true), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_TRUE(follow.IsActive());
    EXPECT_EQ(tweens.GetActiveCount(), 1);
}

TEST(TweenCallbacks, OnCompleteStartingATweenRunsItFromTheNextUpdate) {
    TweenManager tweens;
    Value x;
    Value y;
    tweens.ToFloat(x.Get(), x.Set(), 1.0f, 0.5f).SetTarget(&x).SetEase(Ease::Linear).OnComplete([&] {
        // Added to the manager while Update is walking its tweens, so the walk has to cope with
        // the list growing under it.
        tweens.ToFloat(y.Get(), y.Set(), 1.0f, 0.5f).SetTarget(&y).SetEase(Ease::Linear);
    });
    tweens.Update(0.5f);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_TRUE(y.written.empty()); // created during the walk: not advanced in it
    // The second tween lasts 0.5 s, so this first step of 0.25 s takes it to 0.5. Had it already
    // been given time in the update that created it, the value would be higher.
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(y.v, 0.5f);
}

TEST(TweenCallbacks, UpdateCallbackKillingAllStopsTheRestOfTheFrame) {
    TweenManager tweens;
    Value first;
    Value second;
    bool completed = false;
    tweens.ToFloat(first.Get(), first.Set(), 1.0f, 1.0f).SetTarget(&first).OnUpdate([&] {
        // Runs after the tween has written its value, which is why first has one write. The second
        // tween, next in the walk, would have finished within this 0.5 s step, yet it must not
        // write or complete once it is killed.
        tweens.KillAll();
    });
    tweens.ToFloat(second.Get(), second.Set(), 1.0f, 0.1f).SetTarget(&second).OnComplete([&] {
        completed = true;
    });
    tweens.Update(0.5f);
    EXPECT_EQ(first.written.size(), 1u);
    EXPECT_TRUE(second.written.empty());
    tweens.Update(0.5f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

TEST(TweenCallbacks, CallbacksMayKillOrCompleteThemselvesAndOthers) {
    TweenManager tweens;
    Value x;
    Value y;
    int completions = 0;
    Tween other =
        tweens.ToFloat(y.Get(), y.Set(), 1.0f, 5.0f).SetTarget(&y).OnComplete([&] { ++completions; });
    // The handle is declared before the tween exists so that the callbacks can capture it by
    // reference. It is filled in by the time the first update calls them.
    Tween self;
    self = tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f).SetTarget(&x).OnUpdate([&] {
        other.Complete();
        self.Kill(true); // completing itself from its own update: on-complete once
    });
    self.OnComplete([&] {
        ++completions;
        self.Complete(); // already completing: nothing more
    });
    // One update runs the whole chain: the other tween completes (1), then this one completes from
    // its own update callback (2), and the Complete inside its on-complete adds nothing. Both
    // values still land exactly on 1.
    tweens.Update(0.1f);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_EQ(y.v, 1.0f);
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

TEST(TweenCallbacks, CompletingItselfFromItsOwnOnCompleteRunsItOnce) {
    TweenManager tweens;
    int completions = 0;
    Tween t;
    t = tweens.VirtualFloat(0.0f, 1.0f, 0.1f, {}).SetTarget(&owner).OnComplete([&] {
        ++completions;
        // Here the end was reached by time, not by a call, so the tween must already count as
        // completing when its callback runs. Otherwise this line would call the callback again.
        t.Complete();
    });
    tweens.Update(0.2f);
    EXPECT_EQ(completions, 1);
}

TEST(TweenCallbacks, UpdateFromInsideACallbackIsRefused) {
    // Safe mode is off so that the error raised in the callback reaches the outer Update and the
    // test. A nested update would advance tweens in the middle of the outer walk.
    TweenManager tweens(engine::TweenOptions{.safeMode = false});
    tweens.VirtualFloat(0.0f, 1.0f, 1.0f, {}).SetTarget(&owner).OnUpdate([&] { tweens.Update(0.1f); });
    EXPECT_THROW(tweens.Update(0.1f), std::logic_error);
}

TEST(TweenHandle, StaysSafeAfterTheTweenAndTheManagerAreGone) {
    Tween kept;
    {
        TweenManager tweens;
        kept = tweens.VirtualFloat(0.0f, 1.0f, 0.1f, {}).SetTarget(&owner);
        tweens.Update(1.0f);
        EXPECT_FALSE(kept.IsActive());
        // The scope ends with this tween still running, so the handle outlives a live tween and
        // its manager. The first assignment covers the other case, a tween that finished while its
        // manager was still there.
        kept = tweens.VirtualFloat(0.0f, 1.0f, 10.0f, {}).SetTarget(&owner);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    // On a handle whose tween is gone, the setters still return something that can be chained, the
    // controls do nothing and the duration reads as 0. Callers therefore need no check before each
    // call.
    kept.SetEase(Ease::Linear).SetLoops(2).OnComplete([] {});
    kept.Kill(true);
    kept.Restart();
    EXPECT_EQ(kept.GetDuration(), 0.0f);
    // A handle that never had a tween behaves like one whose tween is gone.
    Tween empty;
    EXPECT_FALSE(empty.IsPlaying());
    empty.Kill();
}

TEST(TweenHandle, PausePlayAndRestart) {
    TweenManager tweens;
    Value x;
    Tween t = tweens.ToFloat(x.Get(), x.Set(), 1.0f, 1.0f).SetTarget(&x).SetEase(Ease::Linear);
    tweens.Update(0.5f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // A paused tween stays active but its clock stands still: 0.5 s before the pause and 0.25 s
    // after it give 0.75, and the 0.25 s in between is not counted.
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    t.Play();
    tweens.Update(0.25f);
    EXPECT_FLOAT_EQ(x.v, 0.75f);
    // Restart writes the start value at once, before the next update. It uses the stored 0 and
    // does not call the getter again, which would return 0.75 here.
    t.Restart();
    EXPECT_EQ(x.v, 0.0f); // the start it read the first time
    tweens.Update(0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_FLOAT_EQ(t.GetDuration(), 1.0f);
}

} // namespace
