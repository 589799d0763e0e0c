// The level flow's handlers outside the drop itself: the rate-us panel at level 3, the keep-trying
// path of a failed level, the finish camera of a won one, and the handlers of spending, upgrades
// and the shop, reached through the game manager as the shop and the boosters reach them.

#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/camera/Camera.h"
#include "engine/platform/AddressOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameSceneFixture.h"
#include "game/StoredRecords.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/economy/skins/FallObjectSkinPiece.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/TouchInput.h"
#include "game/flow/GameManager.h"
#include "game/save/FallObjectInitialState.h"
#include "game/signals/ContactSignal.h"
#include "game/signals/NumberOfAdsWatchedChangedSignal.h"
#include "game/signals/UpgradeMassSignal.h"
#include "game/signals/UseCoinSignal.h"
#include "game/views/GameView.h"

namespace projecttest {
namespace {

class GameSceneMediatorTest : public GameSceneFixture {
protected:
    void LoadLevel(int level) {
        Preferences().SetLevelIndex(level);
        LoadGame();
    }
    engine::SceneObject& Object(const char* name) {
        engine::SceneObject* object = engine.GetActiveScene()->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Ends the level at `collapse` without a drop, as the finish wait would.
    void FinishAt(int collapse) {
        auto& blocks = *Scene().GetDesignTool().GetBreakableObjectController();
        for (game::BreakableObject* block : blocks.currentBreakableObjects) {
            while (block->GetDamageTaken() < collapse || block->activePiece == 0.0f) {
                block->Damage();
            }
        }
        ASSERT_EQ(blocks.GetDamageTaken(), collapse);
        Scene().GetFallObjectController().TriggerFinish();
        Seconds(4.0 + 2.0 / 60.0);
    }
    game::FallObjectInitialState& State() { return Scene().GetFallObjectInitialState(); }
    engine::SignalBus& Bus() { return SceneContainer().Resolve<engine::SignalBus>(); }
};

TEST_F(GameSceneMediatorTest, TheRateUsPanelOpensOnceAtLevelThreeAndItsYesOpensTheStorePage) {
    StartGameProject();
    LoadLevel(2);
    EXPECT_FALSE(Object("RateUsPanel").IsActiveInHierarchy());
    LoadLevel(3);
    ASSERT_TRUE(Object("RateUsPanel").IsActiveInHierarchy());
    EXPECT_TRUE(Preferences().IsShowRatePopup());
    Object("RateUsYesButton").GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(Object("RateUsPanel").IsActiveInHierarchy());
    const auto& opened = engine.GetSystem<engine::AddressOpener>()->GetOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].address, "market://details?id=com.rubbledrop.game");
    EXPECT_TRUE(opened[0].accepted);
    LoadLevel(3); // played again: asked once only
    EXPECT_FALSE(Object("RateUsPanel").IsActiveInHierarchy());
}

TEST_F(GameSceneMediatorTest, AWonLevelShowsTheFinishCameraForTwoSecondsThenLoadsTheNext) {
    StartGameProject();
    LoadLevel(1);
    const int scene = engine.GetActiveScene()->GetHandle();
    FinishAt(100);
    ASSERT_TRUE(Mediator().IsLastGameWon());
    // The won level's skin piece rises and spins first; the level goes on when it is done.
    EXPECT_FALSE(Object("FinishCamera").IsActiveInHierarchy());
    Seconds(game::FallObjectSkinPiece::ANIMATION_TIME);
    // Then the end-of-level popup: its next-level button shows the finish camera.
    EXPECT_FALSE(Object("FinishCamera").IsActiveInHierarchy());
    Object("NextLevelButton").GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Object("FinishCamera").IsActiveInHierarchy());
    EXPECT_FALSE(Object("StartCamera").IsActiveInHierarchy());
    Seconds(2.0 - 2.0 / 60.0);
    EXPECT_EQ(engine.GetActiveScene()->GetHandle(), scene);
    Frames(4);
    EXPECT_NE(engine.GetActiveScene()->GetHandle(), scene);
    EXPECT_EQ(Loader().GetLevelIndex(), 2);
}

TEST_F(GameSceneMediatorTest, AWinAtTheLargestLevelNumberStaysThereInsteadOfWrapping) {
    StartGameProject();
    Preferences().SetPlayCount(2);
    LoadLevel(2147483647);
    ASSERT_EQ(Loader().GetLevelIndex(), 2147483647);
    FinishAt(100);
    ASSERT_TRUE(Mediator().IsLastGameWon());
    EXPECT_EQ(Preferences().GetLevelIndex(), 2147483647);
    EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).preferences.LevelIndex, 2147483647);
}

class FailedLevelCoinsTest : public GameSceneMediatorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailedLevelCoinsTest, AFailedLevelPaysItsCoinsOnceWithTheEndGamePopupOnOrOff) {
    // The coins are credited (and stored) when the level fails; leaving the keep-trying popup
    // without a video pays nothing more.
    const bool popup = GetParam();
    std::ofstream(dir.Path() / "remote-config.json")
        << (popup ? R"({"end_game_popup": true})" : R"({"end_game_popup": false})");
    StartGameProject();
    LoadLevel(1);
    const int scene = engine.GetActiveScene()->GetHandle();
    const int coins = Preferences().GetCoins();
    FinishAt(80);
    const int paid = coins + 5 * 80;
    EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).preferences.Coins, paid);
    EXPECT_EQ(Preferences().GetLevelFailCounter(), 1);
    if (popup) {
        EXPECT_EQ(engine.GetActiveScene()->GetHandle(), scene) << "the keep-trying popup shows";
        Object("NextLevelButton").GetComponent<engine::Button>()->Click();
        Frames(1);
    } else {
        WaitOutFailNotice();
    }
    EXPECT_NE(engine.GetActiveScene()->GetHandle(), scene); // the same level again
    EXPECT_EQ(Loader().GetLevelIndex(), 1);
    EXPECT_EQ(Preferences().GetCoins(), paid);
    EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).preferences.Coins, paid);
}

INSTANTIATE_TEST_SUITE_P(EndGamePopup, FailedLevelCoinsTest, ::testing::Bool());

TEST_F(GameSceneMediatorTest, SpendingAndUpgradesChangeTheRecordsThroughTheMediator) {
    StartGameProject();
    LoadLevel(1);
    game::GameManager& manager = Scene().GetGameManager();
    const int coins = Preferences().GetCoins();
    EXPECT_TRUE(manager.CanBuy(coins));
    EXPECT_FALSE(manager.CanBuy(coins + 1));

    // An upgrade bought with coins: the price first, then the upgrade; the label follows.
    Bus().Fire(game::UseCoinSignal(50));
    Bus().Fire(game::UpgradeMassSignal(State()));
    EXPECT_EQ(Preferences().GetCoins(), coins - 50);
    EXPECT_EQ(Scene().GetGameView().GetCoinsText()->GetText(), std::to_string(coins - 50));
    EXPECT_EQ(State().fakeMass, 2.0f);
    manager.SpendMoney(coins); // more than is left: the balance stops at 0
    EXPECT_EQ(Preferences().GetCoins(), 0);

    // The record reaches the store: a new scene reads it back.
    LoadLevel(1);
    EXPECT_EQ(State().fakeMass, 2.0f);
}

TEST_F(GameSceneMediatorTest, TheShopsChangesGoThroughTheGameManagerAndAreSaved) {
    StartGameProject();
    LoadLevel(1);
    game::GameManager& manager = Scene().GetGameManager();
    auto& catalogue = manager.GetFallObjectDataList();
    ASSERT_GE(catalogue.size(), 3u);
    const int id = catalogue[2].Id();

    manager.EnableProductOwnership(id);
    manager.EnableProductOwnership(id); // a second record; ownership is the same
    EXPECT_TRUE(catalogue[2].HasFallObject);
    const auto owned = std::count(State().hasProductSaveDataList.begin(),
                                  State().hasProductSaveDataList.end(), game::HasProductSaveData{id});
    EXPECT_EQ(owned, 2);

    manager.ChangeUsedFallObject(id);
    EXPECT_EQ(manager.GetUsedFallObjectSkinIndex(), id);
    EXPECT_EQ(Scene().GetFallObjectSkinController().usingFallObjectData->Id(), id);

    // The watched-video list is the record's own: a change made later shows through it.
    auto& watched = manager.UpdateNumberOfWatchedAdData();
    const std::size_t before = watched.size();
    manager.OnChangedNumberOfAdsWatched(id, 1);
    manager.OnChangedNumberOfAdsWatched(id, 2);
    ASSERT_EQ(watched.size(), before + 1);
    EXPECT_EQ(watched.back().NumberOfAdsWatched, 2);

    manager.OnToggleShopPanel(true);
    EXPECT_FALSE(Scene().GetGameView().levelPanel->IsActiveInHierarchy());
    manager.OnToggleShopPanel(false);
    EXPECT_TRUE(Scene().GetGameView().levelPanel->IsActiveInHierarchy());

    LoadLevel(1); // all of it was saved
    EXPECT_EQ(State().usedFallObjectSkinIndex, id);
    EXPECT_EQ(State().adWatchedProductDataList.size(), before + 1);
    EXPECT_TRUE(Scene().GetFallObjectSkinController().GetFallObjectDataList()[2].HasFallObject);
}

} // namespace
} // namespace projecttest

namespace projecttest {

TEST_F(GameSceneMediatorTest, AContactSoundIsPlacedWhereTheContactShowsOnTheScreen) {
    StartGameProject();
    LoadLevel(1);
    const engine::Camera& camera = *Scene().GetTouchInput().cam;
    auto& audio = *engine.GetSystem<engine::Audio>();
    // Points at the screen's left edge, its middle and its right edge, at the depth of the set.
    const auto at = [&camera](float screenX) {
        return camera.ScreenToWorldPoint({screenX * camera.screenSize.x, camera.screenSize.y * 0.5f, 10.0f});
    };
    struct Case {
        float screenX;
        float pan;
    };
    for (const Case c : {Case{0.0f, -1.0f}, Case{0.25f, -0.5f}, Case{0.5f, 0.0f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.screenX);
        audio.ClearPlayed();
        Bus().Fire(game::ContactSignal(50, at(c.screenX)));
        ASSERT_EQ(audio.GetPlayed().size(), 1u);
        EXPECT_NEAR(audio.GetPlayed().back().pan, c.pan, 0.02f);
    }
}

} // namespace projecttest
