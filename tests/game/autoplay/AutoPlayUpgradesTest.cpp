// The autoplay player's shopping before a level's first drop: the cheapest affordable upgrade
// again and again until none is, pressing the market's buttons as a player would.

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/GameSceneFixture.h"
#include "game/autoplay/AutoPlayUpgrades.h"
#include "game/save/FallObjectInitialState.h"
#include "game/views/MarketButtonController.h"

namespace projecttest {
namespace {

class AutoPlayUpgradesTest : public GameSceneFixture {
protected:
    void Start(int playCount, int coins, const std::string& prices) {
        std::ofstream(dir.Path() / "remote-config.json")
            << nlohmann::json{{"prices", nlohmann::json{{"prices", prices}}.dump()}}.dump();
        StartGameProject();
        Preferences().SetPlayCount(playCount);
        Preferences().IncreaseCoins(coins - Preferences().GetCoins());
        LoadGame();
    }
    game::MarketButtonController& Market() {
        return SceneContainer().Resolve<game::MarketButtonController>();
    }
};

TEST_F(AutoPlayUpgradesTest, BuysTheCheapestAffordableUpgradeUntilNoneIs) {
    // Prices 100/100/100 at first; then mass 150, speed 110, income 300.
    Start(2, 350, "50,10,200");
    EXPECT_EQ(game::AutoPlayUpgrades::BuyCheapest(Market(), Preferences()), 300);
    EXPECT_EQ(Preferences().GetCoins(), 50);
    const game::UpgradeLevels levels = game::UpgradeLevels::Of(Scene().GetFallObjectInitialState());
    EXPECT_EQ(levels.mass, 2);   // first of the three at 100
    EXPECT_EQ(levels.speed, 1);  // 100 against income's 100: speed goes before income
    EXPECT_EQ(levels.income, 1); // 100 against speed's 110
}

TEST_F(AutoPlayUpgradesTest, BuysNothingWhileTheButtonsAreHidden) {
    Start(0, 1000, "50,50,50"); // the first play has no market
    EXPECT_EQ(game::AutoPlayUpgrades::BuyCheapest(Market(), Preferences()), 0);
    EXPECT_EQ(Preferences().GetCoins(), 1000);
}

TEST_F(AutoPlayUpgradesTest, AFreeUpgradeEndsTheShopping) {
    Start(2, 100, "-100,50,50"); // the mass price falls to 0 after the first
    game::AutoPlayUpgrades::BuyCheapest(Market(), Preferences());
    EXPECT_EQ(Preferences().GetCoins(), 0);
    // One free press, which takes no coins, and the shopping stops instead of pressing for ever.
    EXPECT_EQ(Scene().GetFallObjectInitialState().fakeMass, 3.0f);
}

} // namespace
} // namespace projecttest
