// The debug-options console over the game scene, in a run with the debug tools on: its level and
// coin commands store the value and reload "Game", and while it is open the game hears no press.

#include <gtest/gtest.h>

#include "game/DebugToolsFixture.h"
#include "game/project/DebugManager.h"
#include "game/project/IDebugManager.h"
#include "game/views/GameView.h"
#include "game/views/debug/DebugOptionsConsole.h"

namespace projecttest {
namespace {

using game::DebugOptionsConsole;

class DebugManagerTest : public DebugToolsFixture {
protected:
    // Every test of this fixture begins with the game running and the debug tools on, but with the
    // console still closed.
    void SetUp() override { StartWithDebugTools(true); }

    // The options come from the project's container and not the scene's, so they can still be read
    // after a command has reloaded "Game".
    game::DebugOptions& Options() {
        return engine.GetProjectContainer().Resolve<game::IDebugManager>().GetDebugOptions();
    }
    // Opens the console with its key and checks that its window is the only one drawn. A failed
    // ASSERT here leaves just this helper; the calling test would go on.
    void OpenConsole() {
        PressKey(engine::DebugUi::TOGGLE_KEY);
        ASSERT_TRUE(debugUi->IsShowing());
        ASSERT_EQ(imgui->titles, (std::vector<std::string>{DebugOptionsConsole::TITLE}));
    }
};

TEST_F(DebugManagerTest, LoadLevelStoresTheTypedLevelAndLoadsGameAgain) {
    // Stored before the console opens, because the level field takes its first value from the
    // preferences.
    Preferences().SetLevelIndex(3);
    OpenConsole();
    EXPECT_EQ(imgui->panel.seenInts[DebugOptionsConsole::LEVEL], 3) << "the field starts at the stored level";
    // The reloaded scene is called "Game" again, so its name can't prove a reload; a changed
    // handle can.
    const int scene = SceneHandle();

    // Typing and presses are prepared first and take effect in the next draw. The typed 7 must
    // reach the options before the button acts on it, or the old level 3 would be stored.
    imgui->panel.typing[DebugOptionsConsole::LEVEL] = 7;
    imgui->panel.presses.insert(DebugOptionsConsole::LOAD_LEVEL);
    DrawConsoleOnce();
    EXPECT_EQ(Options().CurrentLevelIndex, 7);
    EXPECT_EQ(Preferences().GetLevelIndex(), 7);
    // The level is stored during the draw, but the scene changes only with the next frame.
    Frames(1);
    EXPECT_NE(SceneHandle(), scene) << "\"Game\" was loaded again";
    EXPECT_EQ(ActiveSceneName(), "Game");
    EXPECT_EQ(Loader().GetLevelIndex(), 7) << "the new scene plays the stored level";
    EXPECT_TRUE(debugUi->IsShowing()) << "the console stays open over the new level";
}

TEST_F(DebugManagerTest, ResetLevelGoesBackToLevelOneAndLoadsGameAgain) {
    Preferences().SetLevelIndex(9);
    OpenConsole();
    const int scene = SceneHandle();
    imgui->panel.presses.insert(DebugOptionsConsole::RESET_LEVEL);
    DrawConsoleOnce();
    // Levels count from 1, so a reset writes 1 and not 0.
    EXPECT_EQ(Options().CurrentLevelIndex, 1);
    EXPECT_EQ(Preferences().GetLevelIndex(), 1);
    Frames(1);
    EXPECT_NE(SceneHandle(), scene);
    EXPECT_EQ(Loader().GetLevelIndex(), 1);
}

TEST_F(DebugManagerTest, TheTypedLevelStaysOneOrMoreAndTheCoinsZeroOrMore) {
    OpenConsole();
    // No button is pressed here: the limits apply to the typed values themselves, so -4 becomes 1
    // and -50 becomes 0 before any command could store them.
    imgui->panel.typing[DebugOptionsConsole::LEVEL] = -4;
    imgui->panel.typing[DebugOptionsConsole::COINS] = -50;
    DrawConsoleOnce();
    EXPECT_EQ(Options().CurrentLevelIndex, 1);
    EXPECT_EQ(Options().Coins, 0);
}

TEST_F(DebugManagerTest, SetCoinsStoresTheBalanceAndTheReloadedLevelShowsIt) {
    OpenConsole();
    EXPECT_EQ(imgui->panel.seenInts[DebugOptionsConsole::COINS], Preferences().GetCoins());
    const int scene = SceneHandle();
    imgui->panel.typing[DebugOptionsConsole::COINS] = 12345;
    imgui->panel.presses.insert(DebugOptionsConsole::SET_COINS);
    DrawConsoleOnce();
    EXPECT_EQ(Preferences().GetCoins(), 12345);
    Frames(1);
    EXPECT_NE(SceneHandle(), scene);
    // The coins of the new scene's view come from the stored balance, which is why setting them
    // needs a reload to become visible.
    EXPECT_EQ(Scene().GetGameView().GetCoin(), 12345);
}

TEST_F(DebugManagerTest, WithTheConsoleOpenAClickDropsNoBallAndClosedItDoes) {
    OpenConsole();
    TapTheBlock();
    EXPECT_EQ(CountBalls(), 0);
    // Both balls are still there, so the tap was held back completely and not just kept from
    // creating a ball.
    EXPECT_EQ(BallCount(), 2.0f);
    EXPECT_FALSE(Mediator().IsGameStarted()) << "not even the first tap's start";
    PressKey(engine::Key::D); // the cheat key is the console's too while it is open
    // The level index hasn't moved, so the cheat key had no effect on the game behind the console.
    EXPECT_EQ(Preferences().GetLevelIndex(), 1);

    PressKey(engine::DebugUi::SECOND_TOGGLE_KEY); // the backquote key closes it
    EXPECT_FALSE(debugUi->IsShowing());
    // The same tap as before now reaches the game, drops one ball and leaves 1 of the 2. This also
    // shows that the earlier tap was aimed at a spot that works.
    TapTheBlock();
    EXPECT_EQ(CountBalls(), 1);
    EXPECT_EQ(BallCount(), 1.0f);
    EXPECT_TRUE(Mediator().IsGameStarted());
}

// The options object alone: the commands reach whatever listener there is, and none at all is fine.
TEST(DebugOptionsTest, CommandsGoToTheListenerAndWithoutOneOnlyResetChangesTheLevelField) {
    // Writes each command down with its value, so one comparison checks the calls, their arguments
    // and their order.
    struct Listener : game::IDebugOptionsListener {
        void OnLoadLevelClicked(int levelIndex) override {
            calls.push_back("load " + std::to_string(levelIndex));
        }
        void OnResetLevelClicked() override { calls.push_back("reset"); }
        void OnSetCoinsClicked(int coins) override { calls.push_back("coins " + std::to_string(coins)); }
        std::vector<std::string> calls;
    } listener;
    game::DebugOptions options;
    options.CurrentLevelIndex = 4;
    options.Coins = 900;
    // With no listener set, loading and setting coins do nothing and must not crash, while the
    // reset still puts the level field from 4 to 1.
    options.LoadLevel();
    options.SetCoins();
    options.ResetLevel();
    EXPECT_EQ(options.CurrentLevelIndex, 1);

    options.Listener = &listener;
    // The reset above left the field at 1, so it is set again; the coins are still 900 from
    // before.
    options.CurrentLevelIndex = 6;
    options.LoadLevel();
    options.SetCoins();
    options.ResetLevel();
    // Exactly three entries: the commands given before the listener was set are lost, not saved up
    // for it.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"load 6", "coins 900", "reset"}));
    EXPECT_EQ(options.CurrentLevelIndex, 1);
}

} // namespace
} // namespace projecttest
