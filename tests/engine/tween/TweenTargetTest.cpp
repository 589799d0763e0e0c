// A value tween writes through functions that hold raw pointers, so it must name the object it
// writes (its target): the engine kills a destroyed object's tweens, and a tween without a target
// is refused before it writes anything.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Tween;
using engine::TweenManager;

constexpr float FRAME = 1.0f / 60.0f;

struct Untargeted {
    // Doubles as the text looked for in the error message, so it has to match the name of the
    // creating method.
    const char* name;
    // Makes the tween without a target. Its setter counts into writes by reference, so the counter
    // has to outlive the tween.
    std::function<Tween(TweenManager&, int& writes)> make;
};

// One entry for each way to make a tween from plain functions. The transform tweens are left out,
// since they take their transform as the target.
std::vector<Untargeted> UntargetedKinds() {
    return {
        {"ToFloat",
         [](TweenManager& t, int& w) { return t.ToFloat([] { return 0.0f; }, [&w](float) { ++w; }, 1, 1); }},
        {"ToVec2",
         [](TweenManager& t, int& w) {
             return t.ToVec2([] { return glm::vec2(0); }, [&w](glm::vec2) { ++w; }, glm::vec2(1), 1);
         }},
        {"ToVec3",
         [](TweenManager& t, int& w) {
             return t.ToVec3([] { return glm::vec3(0); }, [&w](glm::vec3) { ++w; }, glm::vec3(1), 1);
         }},
        {"ToColor",
         [](TweenManager& t, int& w) {
             return t.ToColor([] { return glm::vec4(0); }, [&w](glm::vec4) { ++w; }, glm::vec4(1), 1);
         }},
        {"VirtualFloat",
         [](TweenManager& t, int& w) { return t.VirtualFloat(0, 4, 4, [&w](float) { ++w; }); }},
        {"Punch",
         [](TweenManager& t, int& w) {
             return t.Punch([] { return glm::vec3(0); }, [&w](glm::vec3) { ++w; }, glm::vec3(1), 1);
         }},
        {"PathTo",
         [](TweenManager& t, int& w) {
             return t.PathTo([] { return glm::vec3(0); }, [&w](glm::vec3) { ++w; }, {glm::vec3(1)}, 1);
         }},
    };
}

TEST(TweenTarget, AValueTweenWithoutATargetIsRefusedBeforeItWrites) {
    // Both modes expect the same result: safe mode does not swallow this error, as it does one
    // thrown by a setter.
    for (const bool safeMode : {true, false}) {
        for (const auto& kind : UntargetedKinds()) {
            TweenManager tweens(engine::TweenOptions{.safeMode = safeMode});
            int writes = 0;
            int others = 0;
            bool completed = false;
            // The id is set so that the message can be checked for it. Without a target, the id
            // and the kind are what tell a reader which tween was refused.
            Tween refused = kind.make(tweens, writes).SetId("wait").OnComplete([&] { completed = true; });
            float kept = 0.0f;
            tweens
                .ToFloat([&] { return kept; },
                         [&](float v) {
                             kept = v;
                             ++others;
                         },
                         1, 1)
                .SetTarget(&kept);
            try {
                tweens.Update(FRAME);
                // Reached only if Update did not throw. The loop goes on, so one run reports every
                // kind that fails.
                ADD_FAILURE() << kind.name << ": expected the tween to be refused";
            } catch (const std::logic_error& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(kind.name), std::string::npos) << message;
                EXPECT_NE(message.find("'wait'"), std::string::npos) << message;
                EXPECT_NE(message.find("SetTarget"), std::string::npos) << message;
            }
            EXPECT_EQ(writes, 0) << kind.name;
            // The refused tween comes first, yet the later one has been written once by the time
            // the error arrives. The throw therefore has to wait until the rest of the frame has
            // played.
            EXPECT_EQ(others, 1) << kind.name << ": the other tweens of the frame still play";
            EXPECT_FALSE(refused.IsActive()) << kind.name;
            // One second more would finish the refused tween if it were still there. A second
            // error here would mean that it had stayed in the manager.
            EXPECT_NO_THROW(tweens.Update(1.0f)) << kind.name << ": refused once, then gone";
            EXPECT_FALSE(completed) << kind.name;
            EXPECT_EQ(writes, 0) << kind.name;
        }
    }
}

TEST(TweenTarget, CompletingAnUntargetedTweenIsRefusedToo) {
    TweenManager tweens;
    int writes = 0;
    Tween refused = tweens.ToFloat([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1);
    // Completing writes the end value without going through Update, so the target has to be
    // checked on this way too. The same holds for Complete on a single handle below.
    EXPECT_THROW(tweens.KillAll(true), std::logic_error);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(refused.IsActive());
    Tween alsoRefused = tweens.VirtualFloat(0, 1, 1, [&](float) { ++writes; });
    EXPECT_THROW(alsoRefused.Complete(), std::logic_error);
    EXPECT_EQ(writes, 0);
}

// Killing a sequence by its target kills everything inside, so its target covers its tweens.
TEST(TweenTarget, ASequencesTargetCoversTheTweensInside) {
    TweenManager tweens;
    int owner = 0;
    float value = 0.0f;
    auto seq = tweens.CreateSequence();
    // Append returns the sequence, so SetTarget names the sequence's target and the tween inside
    // has none. That is enough, and the tween may write.
    seq.Append(tweens.ToFloat([&] { return value; }, [&](float v) { value = v; }, 1, 4)).SetTarget(&owner);
    EXPECT_NO_THROW(tweens.Update(0.5f));
    EXPECT_GT(value, 0.0f);

    auto bare = tweens.CreateSequence();
    int writes = 0;
    bare.AppendInterval(0.5f).Append(tweens.ToFloat([] { return 0.0f; }, [&](float) { ++writes; }, 1, 1));
    // One second passes the 0.5 s interval and reaches the inner tween, which has no target of its
    // own and none from its sequence. The whole sequence goes with it, while the first one, at 1.5
    // s of 4, plays on.
    EXPECT_THROW(tweens.Update(1.0f), std::logic_error);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(bare.IsActive());
    EXPECT_TRUE(seq.IsActive());
}

// The way game code waits: a scratch value tweened with its component as the target.
struct Waiter : engine::Component {
    float wait = 0.0f;
    int checks = 0;
    void StartFinishWait(TweenManager& tweens) {
        // Both functions hold this, so the tween must not outlive the component. Naming the
        // component as the target is what lets the engine kill the tween along with it. The value
        // goes from 0 to 4 in 4 s, so it equals the seconds waited.
        tweens.ToFloat([this] { return wait; }, [this](float v) { wait = v; }, 4.0f, 4.0f)
            .SetEase(engine::Ease::Linear)
            .SetTarget(this)
            .OnComplete([this] { ++checks; });
    }
};

TEST(TweenTarget, AWaitTargetingItsComponentDiesWithIt) {
    engine::Engine engine;
    auto& tweens = engine.GetTweens();
    auto& kept = engine.CreateObject("kept").AddComponent<Waiter>();
    auto& dying = engine.CreateObject("dying").AddComponent<Waiter>();
    kept.StartFinishWait(tweens);
    dying.StartFinishWait(tweens);
    // One second in, both waits have 3 s left, so the destroyed one is cut off in the middle.
    for (int i = 0; i < 60; ++i) {
        engine.RunFrame(FRAME);
    }
    engine::Destroy(dying.GetSceneObject());
    // 300 frames are 5 s, more than the 3 s that were left. The kept component completes once, and
    // no active tween remains for either of them.
    for (int i = 0; i < 300; ++i) { // a write or completion now would touch a freed component
        engine.RunFrame(FRAME);
    }
    EXPECT_EQ(kept.checks, 1);
    EXPECT_EQ(kept.wait, 4.0f);
    EXPECT_EQ(tweens.GetActiveCount(), 0);
}

} // namespace
