// The cheat view in the game scene: its keys and its frame-rate text with the debug tools on, and
// nothing of it without them.

#include <gtest/gtest.h>

#include "game/DebugToolsFixture.h"
#include "game/project/IDebugManager.h"
#include "game/views/debug/CheatView.h"
#include "game/views/debug/DebugOptionsConsole.h"

namespace projecttest {
namespace {

using game::CheatView;

// These tests run the Game scene and judge the cheat view by its effects: the stored level index,
// the scene's handle, and the labels recorded by the scripted overlay. The tests start the project
// with the debug tools on or off, press keys or set options, step frames, and then read those
// effects. The view and the options are looked up afresh on each call, because a level key
// replaces the scene.
class CheatViewTest : public DebugToolsFixture {
protected:
    game::CheatView* View() {
        // Searched by object name in the scene active now, so the result must not be kept across a
        // reload. Null means there is no such object or it has no CheatView.
        engine::SceneObject* object = engine.GetActiveScene()->Find("CheatView");
        return object != nullptr ? object->GetComponent<CheatView>() : nullptr;
    }
    game::DebugOptions& Options() {
        return engine.GetProjectContainer().Resolve<game::IDebugManager>().GetDebugOptions();
    }
};

TEST_F(CheatViewTest, DAndALoadTheNextAndThePreviousLevelAndRTheSameOne) {
    StartWithDebugTools(true);
    ASSERT_NE(View(), nullptr);
    Preferences().SetLevelIndex(4);
    struct Case {
        engine::Key key;
        int level;
    };
    // Each case starts from the level the one before left: 4 to 5, back to 4, down to 3, then 3
    // again. Reordering them changes the expected levels.
    for (const Case c : {Case{engine::Key::D, 5}, Case{engine::Key::A, 4}, Case{engine::Key::A, 3},
                         Case{engine::Key::R, 3}}) {
        SCOPED_TRACE(std::string(engine::KeyName(c.key)));
        // For R the level index stays 3, so only a new handle shows that the key did anything.
        const int scene = SceneHandle();
        PressKey(c.key);
        EXPECT_EQ(Preferences().GetLevelIndex(), c.level);
        EXPECT_NE(SceneHandle(), scene) << "\"Game\" was loaded again";
        EXPECT_EQ(Loader().GetLevelIndex(), c.level);
    }
}

TEST_F(CheatViewTest, TheFrameRateTextShowsWhileTheConsolesSwitchIsOnClosedConsoleOrNot) {
    StartWithDebugTools(true);
    EXPECT_TRUE(imgui->overlay.labels.empty()) << "the switch starts off";

    PressKey(engine::DebugUi::TOGGLE_KEY);
    // The click is scripted before the console is drawn, and the console has to be open by then.
    imgui->panel.clicks.insert(game::DebugOptionsConsole::SHOW_FPS);
    DrawConsoleOnce();
    EXPECT_TRUE(Options().IsShowingFPSEnabled);
    PressKey(engine::DebugUi::TOGGLE_KEY); // closed: the text stays
    ASSERT_FALSE(debugUi->IsShowing());
    ASSERT_EQ(imgui->overlay.labels.size(), 1u);
    // This refers into the overlay's list, which is empty after the later frame, so it is read
    // only before that.
    const ScriptedImGui::Label& label = imgui->overlay.labels[0];
    EXPECT_EQ(label.text, "FPS: 60") << "headless frames last 1/60 s";
    EXPECT_EQ(label.topLeft, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(label.size, glm::vec2(100.0f, 50.0f));
    EXPECT_EQ(label.style.fontSize, 24.0f);
    EXPECT_EQ(label.style.color, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(label.style.bold);

    Options().IsShowingFPSEnabled = false;
    Frames(1);
    EXPECT_TRUE(imgui->overlay.labels.empty());
}

TEST_F(CheatViewTest, WithoutTheDebugToolsTheViewIsGoneAndNeitherKeysNorConsoleWork) {
    StartWithDebugTools(false);
    EXPECT_EQ(engine.GetActiveScene()->Find("CheatView"), nullptr) << "it removed its own object";
    // With the switch on, the empty overlay below is due to the missing view and not to the
    // option.
    Options().IsShowingFPSEnabled = true;
    // From 2, D would give 3 and A would give 1. R would leave 2, so the scene handle is compared
    // as well.
    Preferences().SetLevelIndex(2);
    const int scene = SceneHandle();
    for (const engine::Key key : {engine::Key::D, engine::Key::A, engine::Key::R, engine::DebugUi::TOGGLE_KEY,
                                  engine::DebugUi::SECOND_TOGGLE_KEY}) {
        PressKey(key);
    }
    EXPECT_EQ(Preferences().GetLevelIndex(), 2);
    EXPECT_EQ(SceneHandle(), scene);
    EXPECT_FALSE(debugUi->IsShowing());
    EXPECT_TRUE(imgui->titles.empty());
    EXPECT_TRUE(imgui->overlay.labels.empty());
    TapTheBlock();
    EXPECT_EQ(CountBalls(), 1) << "the click is the game's";
}

// The view goes at the end of the frame after the load, which runs it once: even then its keys
// do nothing.
TEST_F(CheatViewTest, WithoutTheDebugToolsItsKeysDoNothingEvenInItsOnlyFrame) {
    engine.GetSystem<engine::DebugUi>()->SetEnabled(false);
    StartGameProject();
    Preferences().SetPlayCount(2);
    Preferences().SetLevelIndex(2);
    engine.LoadScene("Game");
    // The load is reckoned to the next frame and the key to the one after: at frame 10, load in 11
    // and D in 12. Four frames then carry the run past both.
    const long loadFrame = engine.GetTime().frameCount + 1;
    input->QueueKeyPress(engine::Key::D, loadFrame + 1);
    Frames(4);
    EXPECT_EQ(Preferences().GetLevelIndex(), 2);
    EXPECT_EQ(engine.GetActiveScene()->Find("CheatView"), nullptr);
}

// Halves go to the even neighbour; everything else to the nearest whole number.
TEST(CheatViewFpsText, RoundsToTheNearestWholeNumberAndHalvesToTheEvenOne) {
    struct Case {
        float framesPerSecond;
        const char* text;
    };
    // Halves are exact in a float, so these are true ties: 60.5 gives 60 where rounding halves up
    // would give 61, while 61.5 gives 62. The pair 60.49 and 60.51 checks either side of a tie.
    for (const Case c :
         {Case{60.0f, "FPS: 60"}, Case{59.5f, "FPS: 60"}, Case{60.5f, "FPS: 60"}, Case{61.5f, "FPS: 62"},
          Case{0.5f, "FPS: 0"}, Case{1.5f, "FPS: 2"}, Case{2.5f, "FPS: 2"}, Case{60.49f, "FPS: 60"},
          Case{60.51f, "FPS: 61"}, Case{143.7f, "FPS: 144"}, Case{0.2f, "FPS: 0"}}) {
        EXPECT_EQ(CheatView::FpsText(c.framesPerSecond), c.text) << c.framesPerSecond;
    }
}

} // namespace
} // namespace projecttest
