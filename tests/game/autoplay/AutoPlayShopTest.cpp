// The autoplay player's visit to the shop: the cheapest common ball it does not own and can
// afford, bought through the shop's own buttons and put in use, the shop closed again.

#include "game/autoplay/AutoPlayShop.h"
#include "game/economy/shop/ShopFixture.h"

namespace shoptest {
namespace {

using AutoPlayShopTest = ShopFixture;

TEST_F(AutoPlayShopTest, BuysTheCheapestAffordableBallNotOwnedOneAtATime) {
    Start(1100); // Dice 300, Weight 750, Marble 1500
    EXPECT_EQ(game::AutoPlayShop::BuyCheapestBall(Shop(), Preferences()), 300);
    EXPECT_EQ(BallInUse(), 2);
    EXPECT_TRUE(StoredOwned(2));
    EXPECT_FALSE(Shop().IsShopOpen());
    EXPECT_TRUE(Shown("UpgradeMassButton"));                                    // the market is back
    EXPECT_EQ(game::AutoPlayShop::BuyCheapestBall(Shop(), Preferences()), 750); // Dice is owned
    EXPECT_EQ(BallInUse(), 3);
    EXPECT_EQ(game::AutoPlayShop::BuyCheapestBall(Shop(), Preferences()), 0); // 50 left
    EXPECT_EQ(Preferences().GetCoins(), 50);
    EXPECT_EQ(BallInUse(), 3);
}

TEST_F(AutoPlayShopTest, BuysNothingItCannotAffordOrWhileTheShopIsHidden) {
    Start(299);
    EXPECT_EQ(game::AutoPlayShop::BuyCheapestBall(Shop(), Preferences()), 0);
    EXPECT_EQ(BallInUse(), 0);
    Preferences().IncreaseCoins(1000);
    Shop().Disable(); // as while a level is played
    EXPECT_EQ(game::AutoPlayShop::BuyCheapestBall(Shop(), Preferences()), 0);
    EXPECT_EQ(Preferences().GetCoins(), 1299);
}

} // namespace
} // namespace shoptest
