/*
 * Checks the game view in a scene built by ViewsFixture: the coin and level labels, the switching
 * of panels and shop, the mass label and the rate-us panel. Each test calls StartViews first, then
 * acts through the view or a button and reads the result back from scene objects found by name.
 * The coin test also compares the view's balance with the stored preferences. RateUsTest adds an
 * action that opens a store page and reads what the address opener recorded.
 */
#include "game/views/GameView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/platform/AddressOpener.h"
#include "engine/tween/TweenManager.h"
#include "game/data/Setting.h"
#include "game/economy/shop/ShopController.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/views/MassText.h"
#include "game/views/ViewsFixture.h"
#include "game/views/popups/RateUsView.h"

namespace viewstest {
namespace {

using GameViewTest = ViewsFixture;

TEST_F(GameViewTest, ShowsTheStoredCoinsAndLevelWhenTheSceneStarts) {
    StartViews();
    EXPECT_EQ(TextOf("CoinsText"), "300");
    EXPECT_EQ(TextOf("LevelText"), "1");
    EXPECT_EQ(&SceneContainer().Resolve<game::GameView>(), views.gameView);
}

TEST_F(GameViewTest, TheCoinLabelFollowsSaveCoinsOnlyAfterUpdateCoins) {
    StartViews();
    // The plain label, without the count-up (GameSoundTest hears that).
    engine.GetProjectContainer().Resolve<game::Setting>("setting").coinCountUp = false;
    game::GameView& view = *views.gameView;
    auto& preferences = engine.GetProjectContainer().Resolve<game::IHyperCasualPreferencesManager>();
    // The changes add up from the stored 300: 300 - 300 = 0, then 0 - 25 = -25, then -25 + 1025 =
    // 1000. The middle step shows that SaveCoins itself takes a balance below zero.
    const std::pair<int, const char*> steps[] = {{-300, "0"}, {-25, "-25"}, {1025, "1000"}};
    for (const auto& [change, shown] : steps) {
        // Copied on purpose: TextOf returns a reference to the label's own text, which could not
        // serve as the old value once the label changes.
        const std::string before = TextOf("CoinsText");
        view.SaveCoins(change);
        EXPECT_EQ(TextOf("CoinsText"), before); // the label waits for UpdateCoins
        EXPECT_EQ(preferences.GetCoins(), view.GetCoin());
        view.UpdateCoins();
        EXPECT_EQ(TextOf("CoinsText"), shown);
    }
}

TEST_F(GameViewTest, PanelsAndCloseSwitchTheirObjects) {
    StartViews();
    game::GameView& view = *views.gameView;
    view.DisableLevelPanel();
    EXPECT_FALSE(Object("LevelPanel").IsActiveSelf());
    view.EnableLevelPanel();
    EXPECT_TRUE(Object("LevelPanel").IsActiveSelf());
    view.DisableLevelStatesPanel();
    EXPECT_FALSE(Object("LevelStates").IsActiveSelf());
    view.EnableBoosterPanel();
    EXPECT_TRUE(Object("BoosterPanel").IsActiveSelf());
    view.CloseGameView();
    EXPECT_FALSE(Object("GameView").IsActiveSelf());
    EXPECT_TRUE(Object("HomeView").IsActiveSelf());
}

TEST_F(GameViewTest, ShopHidesAndShowsTheShopsObjectWhenThereIsOne) {
    StartViews();
    game::GameView& view = *views.gameView;
    view.DisableShop(); // no shop in the scene: nothing to switch
    auto& object = engine.GetActiveScene()->CreateObject("Shop");
    auto& shop = object.AddComponent<game::ShopController>();
    // The fixture builds no shop, so the pointer is set by hand; from here the call that did
    // nothing above switches a real object.
    view.shopController = &shop;
    view.DisableShop();
    EXPECT_FALSE(object.IsActiveSelf());
    view.EnableShop();
    EXPECT_TRUE(object.IsActiveSelf());
}

TEST_F(GameViewTest, MassLabelReadsTheProgressRecordAndPunchesOnUpdate) {
    StartViews();
    game::MassText& mass = *views.gameView->MassText;
    // The record must be set before each call, because the label takes its number from there. A
    // whole mass shows without decimals (3.0 gives 3), while 4.5 keeps its one.
    state->fakeMass = 3.0f;
    mass.InitializeMass();
    EXPECT_EQ(TextOf("MassText"), "3 lbs");
    state->fakeMass = 4.5f;
    mass.UpdateMass();
    EXPECT_EQ(TextOf("MassText"), "4.5 lbs");
    auto& transform = mass.text->GetTransform();
    Frames(5);
    EXPECT_NE(transform.GetLocalScale(), glm::vec3(1.0f)); // punching
    mass.UpdateMass();                                     // completes the running punch first
    Seconds(0.5);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(1.0f));
    // A count of zero means that no tween with this id was left to kill: the second punch ended by
    // itself within the half second.
    EXPECT_EQ(engine.GetTweens().KillById(game::MassText::PUNCH), 0);
}

class RateUsTest : public ViewsFixture {
protected:
    // What the level flow gives the panel: open the store page of the build's package.
    std::function<void()> OpenStorePage() {
        const auto& settings = engine.GetResources().LoadJson("build-settings.json");
        address =
            "market://details?id=" + settings.at("application").at("packageIdentifier").get<std::string>();
        auto* opener = engine.GetSystem<engine::AddressOpener>();
        // The action holds this and reads the address only when it runs, so the fixture must
        // outlive it. Building the action opens nothing.
        return [opener, this] { opener->Open(address); };
    }
    const std::vector<engine::OpenedAddress>& Opened() {
        return engine.GetSystem<engine::AddressOpener>()->GetOpened();
    }
    std::string address;
};

TEST_F(RateUsTest, AcceptingOpensTheStorePageExactlyOnce) {
    StartViews();
    EXPECT_FALSE(Object("RateUsPanel").IsActiveSelf());
    views.gameView->ShowRateUs(OpenStorePage());
    Frames(1);
    EXPECT_TRUE(Object("RateUsPanel").IsActiveSelf());
    Press("RateUsYesButton");
    EXPECT_FALSE(Object("RateUsPanel").IsActiveSelf());
    // The assert guards the index below: with an empty list the test stops here instead of reading
    // past its end.
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].address, "market://details?id=com.rubbledrop.game");
    EXPECT_TRUE(Opened()[0].accepted);
    // A click reaching the stale button later opens nothing more.
    Object("RateUsYesButton").GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(RateUsTest, DecliningOnlyClosesThePanel) {
    StartViews();
    views.gameView->ShowRateUs(OpenStorePage());
    Frames(1);
    Press("RateUsNoButton");
    EXPECT_FALSE(Object("RateUsPanel").IsActiveSelf());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(RateUsTest, ShowingAgainReplacesTheActionNotYetTaken) {
    StartViews();
    int first = 0;
    int second = 0;
    views.gameView->ShowRateUs([&] { ++first; });
    Frames(1);
    views.gameView->ShowRateUs([&] { ++second; });
    // No frame is needed before this press, since the first call already has the panel on screen;
    // the second call only has to change the action behind the button.
    Press("RateUsYesButton");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

} // namespace
} // namespace viewstest
