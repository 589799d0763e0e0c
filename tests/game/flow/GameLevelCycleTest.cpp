// A level of the game scene from load to the next level, headless with the engine's frame
// stepping: taps drop balls, balls meet the blocks, the finish check runs 4 seconds after the last
// ball, the level is won at the threshold and failed below it, the records are written, and the
// game scene is loaded anew for the next level. Also what a tap must not do.

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/audio/Audio.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSceneFixture.h"
#include "game/StoredRecords.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/economy/skins/FallObjectSkinPiece.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "utils/LayerNames.h"

namespace projecttest {
namespace {

constexpr int START_COINS = 300;   // a new player's balance
constexpr int COIN_MULTIPLIER = 5; // level 1's
constexpr int PLAY_COUNT = 2;      // the first play without a tutorial

class GameLevelCycleTest : public GameSceneFixture {
protected:
    void SetUp() override {
        StartGameProject();
        // Past the first two plays, whose tutorials take the taps (TutorialTest).
        Preferences().SetPlayCount(PLAY_COUNT);
        LoadGame();
    }

    void Tap(glm::vec2 point) {
        input->QueueTap(point);
        Frames(1);
    }
    void TapTheBlock() { Tap(game::AutoPlayer::ChooseTapPoint(Scene())); }

    int CountBalls() {
        int balls = 0;
        for (const auto& root : engine.GetActiveScene()->GetRootObjects()) {
            balls += static_cast<int>(root->GetComponentsInChildren<game::FallObject>(true).size());
        }
        return balls;
    }
    game::BreakableObjectController& Blocks() {
        return *Scene().GetDesignTool().GetBreakableObjectController();
    }
    // Frees pieces (as contacts do) until every block's collapse is `collapse`, and computes the
    // level's rate as a contact does.
    void CollapseTo(int collapse) {
        for (game::BreakableObject* block : Blocks().currentBreakableObjects) {
            while (block->GetDamageTaken() < collapse || block->activePiece == 0.0f) {
                block->Damage();
            }
        }
        ASSERT_EQ(Blocks().GetDamageTaken(), collapse);
    }
    nlohmann::json StoredProgress() {
        const std::string text = engine.GetProjectContainer().Resolve<engine::SettingsStore>().GetString(
            game::FallObjectInitialStateSaver::KEY);
        return nlohmann::json::parse(text);
    }
    int SceneHandle() { return engine.GetActiveScene()->GetHandle(); }
    // Leaves the end-of-level popup by its next-level button (no video is ever ready headless).
    void PressNextLevel() {
        engine::SceneObject* next = engine.GetActiveScene()->Find("NextLevelButton");
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->IsActiveInHierarchy());
        next->GetComponent<engine::Button>()->Click();
    }
    // A screen point over no button whose ray meets no block.
    std::optional<glm::vec2> MissPoint() {
        auto* physics = engine.GetSystem<engine::PhysicsWorld>();
        auto* ui = engine.GetSystem<engine::UiSystem>();
        const engine::Camera& camera = Scene().GetMainCamera();
        for (float y = camera.screenSize.y * 0.5f; y < camera.screenSize.y; y += 20.0f) {
            for (float x : {5.0f, camera.screenSize.x - 5.0f}) {
                const engine::Ray ray = camera.ScreenPointToRay({x, y});
                if (ui->FindPressTarget({x, y}) == nullptr &&
                    !physics->Raycast(ray.origin, ray.direction, engine::UNLIMITED_DISTANCE,
                                      1u << utils::LayerNames::BREAKABLE_OBJECT_INT, true)) {
                    return glm::vec2(x, y);
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(GameLevelCycleTest, TapsDropBallsThatBreakTheBlocksAndTheLevelEndsFourSecondsAfterTheLast) {
    const int firstScene = SceneHandle();
    EXPECT_FALSE(Mediator().IsGameStarted());
    EXPECT_EQ(BallCount(), 2.0f);

    TapTheBlock();
    EXPECT_TRUE(Mediator().IsGameStarted());
    EXPECT_EQ(BallCount(), 1.0f);
    EXPECT_EQ(CountBalls(), 1);

    // The ball falls onto the block: pieces are freed and a contact sound plays.
    auto* audio = engine.GetSystem<engine::Audio>();
    ASSERT_NE(audio, nullptr);
    audio->ClearPlayed();
    for (int i = 0; i < 180 && Blocks().GetDamageTaken() <= 1; ++i) {
        Frames(1);
    }
    EXPECT_GT(Blocks().GetDamageTaken(), 1);
    EXPECT_FALSE(audio->GetPlayed().empty());

    TapTheBlock();
    EXPECT_EQ(BallCount(), 0.0f);
    EXPECT_EQ(CountBalls(), 2);
    Seconds(4.0 - 3.0 / 60.0);
    EXPECT_FALSE(Mediator().HasLevelEnded());
    const int collapse = Blocks().GetDamageTaken(); // the pieces have settled by now
    const bool won = collapse >= 95;
    Frames(4);
    // A won level stays on for its finish camera; a failed one reloads in the frame it ended.
    EXPECT_EQ(SceneHandle() == firstScene, won);
    if (won) {
        EXPECT_TRUE(Mediator().HasLevelEnded());
        EXPECT_TRUE(Mediator().IsLastGameWon());
        EXPECT_EQ(Mediator().GetCollapseRate(), collapse);
        EXPECT_EQ(Mediator().GetCollectedCoinsAmount(), COIN_MULTIPLIER * collapse);
    }
    EXPECT_EQ(Preferences().GetPlayCount(), PLAY_COUNT + 1);
    EXPECT_EQ(Preferences().GetLevelIndex(), won ? 2 : 1);
    EXPECT_EQ(Preferences().GetLevelFailCounter(), won ? 0 : 1);
    // Won or failed, the level's coins are credited, and stored, when it ends; leaving a won
    // level's popup by its plain button pays nothing more.
    EXPECT_EQ(Preferences().GetCoins(), START_COINS + COIN_MULTIPLIER * collapse);
    EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).preferences.Coins,
              START_COINS + COIN_MULTIPLIER * collapse);
    if (won) {
        Seconds(game::FallObjectSkinPiece::ANIMATION_TIME);
        PressNextLevel();
    }
    EXPECT_EQ(Preferences().GetCoins(), START_COINS + COIN_MULTIPLIER * collapse);

    Seconds(2.1); // a won level shows its finish camera for 2 seconds first
    EXPECT_NE(SceneHandle(), firstScene);
    EXPECT_EQ(Loader().GetLevelIndex(), won ? 2 : 1);
    EXPECT_FALSE(Mediator().HasLevelEnded());
    EXPECT_EQ(BallCount(), 2.0f);
}

TEST_F(GameLevelCycleTest, TheLevelIsWonAtTheThresholdAndFailedBelowIt) {
    struct Case {
        int collapse;
        bool won;
    };
    for (const Case c : {Case{94, false}, Case{95, true}}) {
        SCOPED_TRACE(c.collapse);
        Preferences().SetLevelIndex(1);
        Preferences().SetPlayCount(2); // past the first-play tutorials
        Preferences().SetLevelFailCounter(3);
        LoadGame();
        const int scene = SceneHandle();
        const int coins = Preferences().GetCoins();
        const int blocksBefore = StoredProgress()["currentBreakableObject"];

        CollapseTo(c.collapse); // no ball is dropped, so nothing else adds to it
        // As after the last ball, or a full collapse.
        Scene().GetFallObjectController().TriggerFinish();
        Seconds(4.0 + 2.0 / 60.0);
        if (c.won) {
            Seconds(game::FallObjectSkinPiece::ANIMATION_TIME); // the skin piece rises first
            PressNextLevel();
        } else {
            EXPECT_EQ(SceneHandle(), scene);
            WaitOutFailNotice();
        }
        // A failed level has reloaded after its notice; a won one waits on its finish camera.
        EXPECT_EQ(SceneHandle() != scene, !c.won);
        if (c.won) {
            EXPECT_TRUE(Mediator().HasLevelEnded());
            EXPECT_TRUE(Mediator().IsLastGameWon());
            EXPECT_EQ(Mediator().GetCollapseRate(), c.collapse);
        }
        EXPECT_EQ(Preferences().GetPlayCount(), 3);
        EXPECT_EQ(Preferences().GetLevelIndex(), c.won ? 2 : 1);
        EXPECT_EQ(Preferences().GetLevelFailCounter(), c.won ? 0 : 4);
        // Won and lost levels both pay their coins: the collapse times the level's multiplier.
        EXPECT_EQ(Preferences().GetCoins(), coins + COIN_MULTIPLIER * c.collapse);
        const nlohmann::json progress = StoredProgress();
        EXPECT_EQ(progress["setMassForBreakableObject"], c.won);
        EXPECT_EQ(progress["currentBreakableObject"], blocksBefore + (c.won ? 1 : 0));
        EXPECT_EQ(progress["ballCount"], 2);
        // The stored preferences match the ones in memory.
        const auto stored = nlohmann::json::parse(
            engine.GetProjectContainer().Resolve<engine::SettingsStore>().GetString("PreferencesData"));
        EXPECT_EQ(stored["LevelIndex"], Preferences().GetLevelIndex());
        EXPECT_EQ(stored["Coins"], Preferences().GetCoins());

        Seconds(2.1);
        EXPECT_NE(SceneHandle(), scene);
        EXPECT_EQ(Loader().GetIndex(), c.won ? 2 : 1);
    }
}

TEST_F(GameLevelCycleTest, ATapThatMeetsNoBlockDropsNothing) {
    const auto miss = MissPoint();
    ASSERT_TRUE(miss.has_value());
    Tap(*miss);
    EXPECT_TRUE(Mediator().IsGameStarted()); // the tap reached the game
    EXPECT_EQ(BallCount(), 2.0f);
    EXPECT_EQ(CountBalls(), 0);
}

TEST_F(GameLevelCycleTest, NoBallDropsOnceTheBallsAreUsedUp) {
    TapTheBlock();
    Frames(30);
    TapTheBlock();
    ASSERT_EQ(BallCount(), 0.0f);
    Frames(30);
    TapTheBlock();
    EXPECT_EQ(BallCount(), 0.0f);
    EXPECT_EQ(CountBalls(), 2);
}

TEST_F(GameLevelCycleTest, ATapOnAButtonNeverDropsABall) {
    engine::SceneObject* button = engine.GetActiveScene()->Find("SettingsButton");
    ASSERT_NE(button, nullptr);
    const glm::vec2 point = button->GetComponent<engine::RectTransform>()->GetScreenRect().Center();
    auto* ui = engine.GetSystem<engine::UiSystem>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->FindPressTarget(point), button->GetComponent<engine::Button>());
    Tap(point);
    Frames(1);
    EXPECT_FALSE(Mediator().IsGameStarted());
    EXPECT_EQ(BallCount(), 2.0f);
    EXPECT_EQ(CountBalls(), 0);
}

} // namespace
} // namespace projecttest
