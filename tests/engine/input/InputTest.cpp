/*
 * Feeds scripted and device input to an engine::Input system and checks what it reports, frame by
 * frame. The fixture subscribes to the finger-down and finger-up events and turns them into
 * strings such as "down0" in one shared log, so a test can compare order and finger indices in a
 * single expectation. Input is queued or posted first and takes effect only when Frame() runs the
 * engine, so the tests alternate the two and read the log, the finger list or the key state in
 * between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "KeptSubscriptions.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        // The engine takes ownership of the system; input is a plain pointer to it and must not be
        // used once the engine is gone.
        input = &engine.AddSystem(std::make_unique<engine::Input>(engine));
        kept.Keep(input->fingerDown.Subscribe(
            [this](const engine::Finger& f) { log.push_back("down" + std::to_string(f.index)); }));
        kept.Keep(input->fingerUp.Subscribe(
            [this](const engine::Finger& f) { log.push_back("up" + std::to_string(f.index)); }));
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    engine::Engine engine;
    engine::Input* input = nullptr;
    std::vector<std::string> log;
    // Declared last, so it is destroyed first, while the log and the engine that the callbacks
    // refer to still exist.
    testing_support::KeptSubscriptions kept;
};

TEST_F(InputTest, ScriptedTapPressesOnItsFrameAndReleasesOnTheNext) {
    input->QueueTap({10, 20}, 3);
    Frame();
    Frame();
    EXPECT_TRUE(log.empty());
    Frame(); // frame 3
    EXPECT_EQ(log, (std::vector<std::string>{"down0"}));
    ASSERT_EQ(input->GetFingers().size(), 1u);
    EXPECT_EQ(input->GetFingers()[0].screenPosition, glm::vec2(10, 20));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "up0"}));
    ASSERT_EQ(input->GetFingers().size(), 1u) << "a finger that went up stays listed for its last frame";
    EXPECT_FALSE(input->GetFingers()[0].isDown);
    Frame();
    EXPECT_TRUE(input->GetFingers().empty());
    EXPECT_FALSE(input->HasQueuedEvents());
}

TEST_F(InputTest, TapForAFramePastHappensOnTheNextFrame) {
    Frame();
    Frame();
    // Two frames have already run, so frame 1 is past; the tap must not be dropped but come down
    // on frame 3, the very next.
    input->QueueTap({1, 1}, 1);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down0"}));
}

TEST_F(InputTest, MultiTouchOffReportsOneFingerOnly) {
    input->SetMultiTouchEnabled(false);
    // Finger 1 holds the only slot, so finger 2's down in frame 1 and its up in frame 2 log
    // nothing. Once finger 1 is up in frame 3, finger 2's new press in frame 4 gets index 0.
    input->QueueFingerDown(1, {10, 10}, 1);
    input->QueueFingerDown(2, {20, 20}, 1);
    input->QueueFingerUp(2, {20, 20}, 2);
    input->QueueFingerUp(1, {10, 10}, 3);
    input->QueueFingerDown(2, {30, 30}, 4);
    for (int i = 0; i < 4; ++i) {
        Frame();
        EXPECT_LE(input->GetFingers().size(), 1u);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "up0", "down0"}));
    EXPECT_EQ(input->GetPointerPosition(), glm::vec2(30, 30));
}

TEST_F(InputTest, MultiTouchOnGivesEachFingerItsOwnIndex) {
    std::vector<glm::vec2> updates;
    kept.Keep(input->fingerUpdate.Subscribe([&](const engine::Finger& f) {
        if (f.index == 1) {
            updates.push_back(f.GetScreenDelta());
        }
    }));
    input->QueueFingerDown(1, {10, 10}, 1);
    input->QueueFingerDown(2, {20, 20}, 1);
    input->QueueFingerMove(2, {25, 20}, 2);
    input->QueueFingerUp(1, {10, 10}, 3);
    input->QueueFingerDown(3, {40, 40}, 4);
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    // The freed index 0 is reused by the third finger.
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "down1", "up0", "down0"}));
    // The update of the press itself has no movement, the one of frame 2 has 25 - 20 = 5; finger 2
    // is not lifted, so later frames may add more.
    ASSERT_GE(updates.size(), 2u);
    EXPECT_EQ(updates[0], glm::vec2(0, 0));
    EXPECT_EQ(updates[1], glm::vec2(5, 0));
}

TEST_F(InputTest, KeyPressLastsOneFrame) {
    std::vector<engine::Key> keys;
    kept.Keep(input->keyPressed.Subscribe([&](engine::Key k) { keys.push_back(k); }));
    input->QueueKeyPress(engine::Key::Escape, 2);
    Frame();
    EXPECT_FALSE(input->GetKeyDown(engine::Key::Escape));
    Frame();
    EXPECT_TRUE(input->GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(input->GetKey(engine::Key::Escape));
    Frame();
    EXPECT_FALSE(input->GetKeyDown(engine::Key::Escape));
    EXPECT_FALSE(input->GetKey(engine::Key::Escape));
    EXPECT_EQ(keys, (std::vector<engine::Key>{engine::Key::Escape}));
    EXPECT_EQ(engine::KeyName(engine::Key::F12), "F12");
    EXPECT_EQ(engine::KeyName(static_cast<engine::Key>(999)), "Unknown");
}

TEST_F(InputTest, DeviceEventsArriveAtTheNextPoll) {
    input->DeviceFingerDown(7, {5, 5});
    EXPECT_TRUE(log.empty()) << "nothing happens outside the frame's input step";
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down0"}));
    input->DeviceFingerDown(7, {6, 6}); // a repeated down of the same device finger is a move
    input->DeviceFingerUp(7, {6, 6});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down0", "up0"}));
    input->DevicePointerMove({100, 200});
    Frame();
    EXPECT_EQ(input->GetPointerPosition(), glm::vec2(100, 200));
}

} // namespace
