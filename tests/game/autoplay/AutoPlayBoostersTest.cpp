// The autoplay player and the boosters on a level it cannot win: taking offers it asks for the
// extra ball and takes the last chance, and counts both videos; declining, it waits out the
// last-chance countdown and says no thanks.

#include <fstream>
#include <optional>

#include "engine/services/AdService.h"
#include "game/GameSceneFixture.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/views/AdInfoView.h"

namespace projecttest {
namespace {

class AutoPlayBoostersTest : public GameSceneFixture {
protected:
    // A new player on a hard level after one failed level, with the offer due after every one.
    std::optional<game::AutoPlayReport> PlayHardLevel(engine::AdPolicy policy) {
        std::ofstream(dir.Path() / "remote-config.json") << R"({"extra_ball_level_count": 1})";
        StartGameProject();
        engine.GetSystem<engine::AdService>()->SetPolicy(policy);
        Preferences().SetLevelIndex(HARD_LEVEL);
        Preferences().SetLevelFailCounter(1);
        LoadGame();
        std::optional<game::AutoPlayReport> report;
        auto& player = engine.GetActiveScene()->CreateObject("AutoPlayer").AddComponent<game::AutoPlayer>();
        player.onLevelEnd = [&report](const game::AutoPlayReport& r) { report = r; };
        for (int frame = 0; frame < 60 * 60 && !report; ++frame) {
            Frames(1);
        }
        return report;
    }

    // A hard level: a new player's first ball is far lighter than the one that wins it.
    static constexpr int HARD_LEVEL = 10;
};

TEST_F(AutoPlayBoostersTest, TakingOffersItAddsTheExtraAndTheLastChanceBallAndCountsBothVideos) {
    const auto report = PlayHardLevel(engine::AdPolicy::Finish);
    ASSERT_TRUE(report.has_value()) << "the level did not end";
    EXPECT_FALSE(report->won);
    EXPECT_EQ(report->ballsDropped, 4) << "two balls, the extra one and the last chance";
    EXPECT_EQ(report->videosWatched, 2);
    EXPECT_EQ(Preferences().GetLevelFailCounter(), 2);
}

TEST_F(AutoPlayBoostersTest, DecliningItWaitsOutTheLastChanceAndSaysNoThanks) {
    const auto report = PlayHardLevel(engine::AdPolicy::Skip);
    ASSERT_TRUE(report.has_value()) << "the level did not end";
    EXPECT_FALSE(report->won);
    EXPECT_EQ(report->ballsDropped, 2);
    EXPECT_EQ(report->videosWatched, 0);
    // The 4-second finish wait, then the 5-second offer.
    EXPECT_GT(report->simSeconds, 4.0 + game::AutoPlayer::BALL_INTERVAL + 5.0);
    EXPECT_EQ(Preferences().GetLevelFailCounter(), 2);
}

// The message of a video that paid nothing takes every press until it is read; a player who never
// reads it never drops another ball.
TEST_F(AutoPlayBoostersTest, ItReadsTheAdMessageAndPlaysOn) {
    StartGameProject();
    LoadGame();
    engine::SceneObject* panel = engine.GetActiveScene()->Find("AdInfoView");
    ASSERT_NE(panel, nullptr);
    auto* message = panel->GetComponent<game::AdInfoView>();
    ASSERT_NE(message, nullptr);
    message->Show("no video");
    std::optional<game::AutoPlayReport> report;
    auto& player = engine.GetActiveScene()->CreateObject("AutoPlayer").AddComponent<game::AutoPlayer>();
    player.onLevelEnd = [&report](const game::AutoPlayReport& r) { report = r; };
    for (int frame = 0; frame < 60 * 60 && !report; ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(report.has_value()) << "the level did not end";
    EXPECT_EQ(report->ballsDropped, 2);
    EXPECT_FALSE(panel->IsActiveInHierarchy());
}

} // namespace
} // namespace projecttest
