// Delayed calls: when they fire, how they are cancelled, and how the engine ends them with their
// owner and with the scene they belong to.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Timers.h"
#include "engine/di/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The number of updates of one frame each until a call of `seconds` fires.
int FramesUntilFired(float seconds) {
    engine::Timers timers;
    const int owner = 0;
    int fired = 0;
    timers.After(seconds, &owner, [&fired] { ++fired; });
    // The 600 updates cover ten seconds, well past the longest wait in the table; a call that has
    // not fired by then gives -1, which no case expects.
    for (int frame = 1; frame <= 600; ++frame) {
        timers.Update(FRAME);
        if (fired > 0) {
            // Two more seconds of updates would expose a call that repeats or stays pending after
            // it has run.
            for (int more = 0; more < 120; ++more) {
                timers.Update(FRAME);
            }
            EXPECT_EQ(fired, 1) << "a call runs once";
            EXPECT_EQ(timers.PendingCount(), 0u);
            return frame;
        }
    }
    return -1;
}

struct DueCase {
    const char* name;
    float seconds;
    int frames; // of 1/60 s until it fires
};

// Names the case in test output instead of printing its bytes.
void PrintTo(const DueCase& c, std::ostream* out) {
    *out << c.name;
}

class TimersDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(TimersDue, ACallFiresOnceOnTheFrameThatReachesItsTime) {
    EXPECT_EQ(FramesUntilFired(GetParam().seconds), GetParam().frames);
}

// At 60 frames a second 0.5 s is 30 updates and 4 s is 240. The expected counts are exact, so
// rounding in the repeated addition of FRAME must not delay a call by a frame. A wait that is
// shorter than one frame, zero, negative or not a number is due on the first update, rather than
// at once or never.
INSTANTIATE_TEST_SUITE_P(
    Waits, TimersDue,
    ::testing::Values(DueCase{"half_a_second", 0.5f, 30}, DueCase{"the_finish_wait", 4.0f, 240},
                      DueCase{"the_finish_camera", 2.0f, 120}, DueCase{"less_than_a_frame", 0.01f, 1},
                      DueCase{"zero", 0.0f, 1}, DueCase{"negative", -3.0f, 1},
                      DueCase{"not_a_number", std::numeric_limits<float>::quiet_NaN(), 1}),
    [](const ::testing::TestParamInfo<DueCase>& info) { return std::string(info.param.name); });

// Follows two calls owned by a and one by b through each way to cancel. The owners hold equal
// values but are separate objects, so only their addresses tell them apart.
TEST(Timers, CancellingByHandleOwnerOrAllStopsOnlyWhatItNames) {
    engine::Timers timers;
    const int a = 0;
    const int b = 0;
    std::vector<std::string> fired;
    const auto first = timers.After(0.1f, &a, [&] { fired.push_back("a1"); });
    timers.After(0.1f, &a, [&] { fired.push_back("a2"); });
    const auto third = timers.After(0.1f, &b, [&] { fired.push_back("b"); });
    EXPECT_EQ(timers.CountByOwner(&a), 2);

    EXPECT_TRUE(timers.Cancel(first));
    EXPECT_FALSE(timers.Cancel(first)) << "already cancelled";
    EXPECT_FALSE(timers.IsPending(first));
    EXPECT_EQ(timers.CancelByOwner(&a), 1);
    EXPECT_EQ(timers.CancelByOwner(nullptr), 0);
    EXPECT_TRUE(timers.IsPending(third));
    for (int i = 0; i < 10; ++i) {
        timers.Update(FRAME);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(timers.IsPending(third)) << "a call that ran is no longer pending";
    EXPECT_FALSE(timers.Cancel(third));

    timers.After(0.1f, &a, [&] { fired.push_back("late"); });
    timers.After(0.1f, &b, [&] { fired.push_back("late"); });
    EXPECT_EQ(timers.CancelAll(), 2);
    for (int i = 0; i < 10; ++i) {
        timers.Update(FRAME);
    }
    EXPECT_EQ(fired.size(), 1u);
}

// In the first update only "first" runs: victim, due in the same update, is cancelled before its
// turn, "added" is wiped by CancelAll, and "kept", added after that, has to wait for the second
// update even though its delay is zero.
TEST(Timers, CallsMayCancelAndAddCallsWhileTheyRun) {
    engine::Timers timers;
    const int owner = 0;
    std::vector<std::string> fired;
    // Captured by reference, because the real handle is assigned only after the first call has
    // been registered.
    engine::Timers::Handle victim = 0;
    timers.After(0.0f, &owner, [&] {
        fired.push_back("first");
        timers.Cancel(victim);                                         // due this very update
        timers.After(0.0f, &owner, [&] { fired.push_back("added"); }); // waits for the next one
        timers.CancelAll();                                            // the new one comes after
        timers.After(0.0f, &owner, [&] { fired.push_back("kept"); });
    });
    victim = timers.After(0.0f, &owner, [&] { fired.push_back("victim"); });
    timers.Update(FRAME);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    timers.Update(FRAME);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "kept"}));
}

TEST(Timers, RefusesACallNobodyCouldCancelAndAnUpdateFromInsideACall) {
    engine::Timers timers;
    const int owner = 0;
    EXPECT_THROW(timers.After(1.0f, nullptr, [] {}), std::invalid_argument);
    EXPECT_THROW(timers.After(1.0f, &owner, {}), std::invalid_argument);
    EXPECT_EQ(timers.PendingCount(), 0u);

    // The inner Update throws, and the exception passes out through the outer one. The later
    // update must still work, and the count of zero shows that the throwing call was not left
    // pending.
    timers.After(0.0f, &owner, [&timers] { timers.Update(FRAME); });
    EXPECT_THROW(timers.Update(FRAME), std::logic_error);
    timers.After(0.0f, &owner, [] {});
    EXPECT_NO_THROW(timers.Update(FRAME)) << "the timers stay usable after the refusal";
    EXPECT_EQ(timers.PendingCount(), 0u);
}

// A component whose `this` is not the address of its Component base, as game code hands it out.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
class Waiter : public Listener, public engine::Component {
public:
    void WaitWithOwnThis(float seconds, int& fired) {
        // Here this is a Waiter pointer, so the call is owned under the whole object's address,
        // whereas Invoke is inherited from Component and has only the base's address as its own
        // this.
        GetEngine().GetTimers().After(seconds, this, [&fired] { ++fired; });
    }
};

struct TimersInEngine : ::testing::Test {
    engine::Engine engine;
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(FRAME);
        }
    }
};

TEST_F(TimersInEngine, ACallEndsWithTheComponentThatOwnsItUnderEitherAddress) {
    auto& object = engine.CreateObject("waiter");
    auto& waiter = object.AddComponent<Waiter>();
    ASSERT_NE(static_cast<const void*>(&waiter),
              static_cast<const void*>(static_cast<engine::Component*>(&waiter)));
    int byBase = 0;
    int byWhole = 0;
    waiter.Invoke(0.5f, [&byBase] { ++byBase; });
    waiter.WaitWithOwnThis(0.5f, byWhole);
    auto& other = engine.CreateObject("other");
    int kept = 0;
    other.AddComponent<Waiter>().Invoke(0.5f, [&kept] { ++kept; });
    // Ten frames are about 0.17 s, so the object goes while both of its calls are waiting; the 60
    // frames after that carry the other component's call past 0.5 s.
    Frames(10);
    engine::Destroy(object);
    Frames(60);
    EXPECT_EQ(byBase, 0);
    EXPECT_EQ(byWhole, 0);
    EXPECT_EQ(kept, 1) << "another component's call is untouched";
    EXPECT_EQ(engine.GetTimers().PendingCount(), 0u);
}

TEST_F(TimersInEngine, AComponentBeingDestroyedStartsNoCall) {
    struct LastWish : engine::Component {
        int* fired = nullptr;
        // Starts at 1 so that the 0 checked at the end can come only from what Invoke returned.
        std::uint64_t handle = 1;
        void OnDestroy() override {
            handle = Invoke(0.0f, [this] { ++*fired; });
        }
    };
    int fired = 0;
    auto& object = engine.CreateObject("going");
    auto& wish = object.AddComponent<LastWish>();
    wish.fired = &fired;
    std::uint64_t handle = 1;
    // Copies the handle out while LastWish still exists, as the component cannot be read once the
    // object is destroyed. This relies on LastWish, added first, getting its OnDestroy first; the
    // other order would copy the initial 1.
    struct Report : engine::Component {
        LastWish* wish = nullptr;
        std::uint64_t* out = nullptr;
        void OnDestroy() override { *out = wish->handle; }
    };
    auto& report = object.AddComponent<Report>();
    report.wish = &wish;
    report.out = &handle;
    engine::Destroy(object);
    Frames(3);
    EXPECT_EQ(handle, 0u) << "nothing would have cancelled it";
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.GetTimers().PendingCount(), 0u);
}

TEST_F(TimersInEngine, CallsRunOnScaledFrameTime) {
    auto& waiter = engine.CreateObject("waiter").AddComponent<Waiter>();
    int fired = 0;
    waiter.Invoke(0.5f, [&fired] { ++fired; });
    engine.GetTime().timeScale = 0.0f; // paused play, as under a full-screen ad
    // At a scale of zero, 120 frames add no time to the wait, so the 30 frames afterwards have to
    // supply the full 0.5 s.
    Frames(120);
    EXPECT_EQ(fired, 0);
    engine.GetTime().timeScale = 1.0f;
    Frames(30);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimersInEngine, AReloadCancelsTheCallsOfTheSceneItReplaces) {
    int loads = 0;
    int fired = 0;
    engine.RegisterScene("Level", [&](engine::Scene& scene, engine::Container&) {
        ++loads;
        auto& waiter = scene.CreateObject("waiter").AddComponent<Waiter>();
        // Only the first build of the scene starts a call, so anything pending or fired after the
        // second load would be left over from the first.
        if (loads == 1) {
            waiter.Invoke(1.0f, [&fired] { ++fired; });
        }
    });
    engine.LoadScene("Level");
    Frames(2);
    ASSERT_EQ(engine.GetTimers().PendingCount(), 1u);
    engine.LoadScene("Level");
    Frames(120);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.GetTimers().PendingCount(), 0u);
}

} // namespace
