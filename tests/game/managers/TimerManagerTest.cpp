/*
 * Tests countdowns that a TimerManager holds under string keys and advances frame by frame, at
 * 1/60 s a frame. The fixture loads a scene that creates the manager and runs one frame before
 * each test. A test then starts countdowns made by Countdown, whose finished callback appends a
 * name to a shared list, steps the engine with Frames and compares that list. Frame counts usually
 * stop one frame short of the end and then go one past it, so rounding in the summed time can't
 * decide the result.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/managers/TimerManager.h"

namespace {

using game::TimeData;
using game::TimerManager;

// A scene that, like the game scene, makes a countdown service only when the run has none.
class TimerManagerTest : public ::testing::Test {
protected:
    TimerManagerTest() {
        engine.RegisterScene("Level", [this](engine::Scene& scene, engine::Container&) {
            ++builds;
            if (TimerManager::GetInstance(scene.GetEngine()) == nullptr) {
                scene.CreateObject("TimerManager").AddComponent<TimerManager>();
            }
        });
        engine.LoadScene("Level");
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    // Looks the instance up on each call, so a test sees the one in force after a scene load. It
    // uses EXPECT because gtest's ASSERT macros can't stand in a function that returns a value.
    TimerManager& Timers() {
        TimerManager* timers = TimerManager::GetInstance(engine);
        EXPECT_NE(timers, nullptr);
        return *timers;
    }
    // The name is separate from the key, so a test can tell which of two starts of one key has
    // finished.
    TimeData Countdown(const std::string& key, float seconds, std::string name) {
        return TimeData(key, seconds, [this, name] { finished.push_back(name); });
    }

    engine::Engine engine;
    int builds = 0;
    std::vector<std::string> finished;
};

// 0.5 s is 30 frames: after 29 nothing has finished, after 31 it has. The 60 further frames show
// that the callback isn't repeated.
TEST_F(TimerManagerTest, ACountdownFinishesOnceWhenItsTimeIsUp) {
    Timers().StartTimer(Countdown("a", 0.5f, "a"));
    Frames(29);
    EXPECT_TRUE(finished.empty());
    Frames(2);
    EXPECT_EQ(finished, std::vector<std::string>{"a"});
    EXPECT_FALSE(Timers().IsRunning("a"));
    Frames(60);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(TimerManagerTest, AZeroCountdownFinishesOnTheNextFrame) {
    Timers().StartTimer(Countdown("zero", 0.0f, "zero"));
    EXPECT_TRUE(finished.empty());
    Frames(1);
    EXPECT_EQ(finished, std::vector<std::string>{"zero"});
}

// The second start comes 0.5 s into a 1 s countdown. After 31 more frames, 61 in all, it finishes;
// a reset clock or the 10 s length would leave the list empty.
TEST_F(TimerManagerTest, ASecondStartOfAKeyKeepsTheFirstTimingWithTheSecondCallbacks) {
    Timers().StartTimer(Countdown("k", 1.0f, "first"));
    Frames(30);
    Timers().StartTimer(Countdown("k", 10.0f, "second"));
    ASSERT_EQ(Timers().GetTimeDataList().size(), 1u);
    EXPECT_FLOAT_EQ(Timers().Find("k")->TotalTime(), 1.0f);
    Frames(31);
    EXPECT_EQ(finished, std::vector<std::string>{"second"});
}

TEST_F(TimerManagerTest, StopRemovesWithoutCallbacksAndRestartCountsAgain) {
    Timers().StartTimer(Countdown("stop", 0.5f, "stop"));
    Timers().StartTimer(Countdown("restart", 1.0f, "restart"));
    Timers().Stop("nothing running"); // harmless
    Frames(20);
    Timers().Stop("stop");
    EXPECT_FALSE(Timers().IsRunning("stop"));
    // "stop" would have run out at frame 30, so the empty list below also shows that its callback
    // was dropped.
    Frames(40); // 1 s since the start
    Timers().Restart("restart");
    EXPECT_FLOAT_EQ(Timers().Find("restart")->GetCurrentTime(), 0.0f);
    // 59 frames after the restart the clock is just short of 1 s again, although 119 frames have
    // passed since the start.
    Frames(59);
    EXPECT_TRUE(finished.empty());
    Frames(2);
    EXPECT_EQ(finished, std::vector<std::string>{"restart"});
}

TEST_F(TimerManagerTest, TicksRunEveryFrameAndACallbackMayStartTheSameKeyAnew) {
    int ticks = 0;
    // 0.29 s is 17.4 frames, well away from a frame boundary: frame 17 ends at about 0.283 s and
    // frame 18 at 0.3 s.
    TimeData data("loop", 0.29f, {}); // runs out in the 18th frame
    data.SetActions([this] { Timers().StartTimer(Countdown("loop", 0.29f, "again")); },
                    [&ticks] { ++ticks; });
    Timers().StartTimer(std::move(data));
    Frames(17);
    EXPECT_EQ(ticks, 17);
    EXPECT_GT(Timers().Find("loop")->GetCurrentTime(), 0.28f);
    Frames(1);
    // The frame in which the countdown runs out still ticks.
    EXPECT_EQ(ticks, 18);
    ASSERT_TRUE(Timers().IsRunning("loop")) << "started again from its own finished callback";
    // Zero shows two things: the finished countdown no longer held the key, or its old timing
    // would have been kept, and the new one isn't advanced in the frame that started it.
    EXPECT_FLOAT_EQ(Timers().Find("loop")->GetCurrentTime(), 0.0f);
    Frames(18);
    EXPECT_EQ(ticks, 18) << "the new one has no tick";
    EXPECT_EQ(finished, std::vector<std::string>{"again"});
}

TEST_F(TimerManagerTest, CountdownsGoOnAcrossSceneLoadsWithOneInstance) {
    TimerManager* first = &Timers();
    first->StartTimer(Countdown("long", 1.0f, "long"));
    Frames(30);
    engine.LoadScene("Level");
    Frames(1);
    // The scene's builder ran again but found the instance and made no other. The load's frame
    // counts too: 30 + 1 + 28 = 59 frames is still short of 1 s, and two more pass it.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(&Timers(), first) << "the kept instance serves the next scene";
    EXPECT_EQ(engine.GetPersistentScene().Find("TimerManager"), &first->GetSceneObject());
    EXPECT_EQ(engine.GetActiveScene()->Find("TimerManager"), nullptr);
    Frames(28);
    EXPECT_TRUE(finished.empty());
    Frames(2);
    EXPECT_EQ(finished, std::vector<std::string>{"long"});
}

// The object that carries the surplus component goes within one frame, while the first instance
// stays registered.
TEST_F(TimerManagerTest, ASecondInstanceRemovesItsOwnObject) {
    auto& extra = engine.GetActiveScene()->CreateObject("ExtraTimers");
    extra.AddComponent<TimerManager>();
    Frames(1);
    EXPECT_EQ(engine.GetActiveScene()->Find("ExtraTimers"), nullptr);
    EXPECT_NE(TimerManager::GetInstance(engine), nullptr);
}

TEST_F(TimerManagerTest, CountdownsRunOnPlayTimeAndWaitWhilePlayIsPaused) {
    Timers().StartTimer(Countdown("play", 0.5f, "play"));
    engine.GetTime().timeScale = 0.0f;
    // 120 frames would be 2 s of play, four times the countdown's length, but a time scale of 0
    // adds nothing to it.
    Frames(120);
    EXPECT_TRUE(finished.empty());
    engine.GetTime().timeScale = 1.0f;
    Frames(31);
    EXPECT_EQ(finished, std::vector<std::string>{"play"});
}

} // namespace
