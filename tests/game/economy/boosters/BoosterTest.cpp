// The boosters in a real game scene, with the ad service deciding every video's end: the extra
// ball, the fever ball and the last-chance ball are granted by a watched video only, once per
// level, and the last chance is offered only after the configured run of failed levels.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/services/AdService.h"
#include "engine/services/EventLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameSceneFixture.h"
#include "game/StoredRecords.h"
#include "game/economy/boosters/LastChanceToEarnExtraBallPanel.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/ball/FallObject.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/save/FallObjectInitialState.h"
#include "game/views/MarketButtonController.h"

namespace projecttest {
namespace {

using engine::AdPolicy;
using game::LastChanceToEarnExtraBallPanel;

constexpr double VIDEO_READY = 1.0; // seconds from the scene's start until a video has loaded

class BoosterTest : public GameSceneFixture {
protected:
    // A level of a player who has failed `failedInARow` levels in a row, with `policy` deciding
    // every video, played long enough for a video to be ready. Again: the next level.
    void Play(AdPolicy policy, int failedInARow = 0) {
        if (!_started) {
            StartGameProject();
            _started = true;
        }
        engine.GetSystem<engine::AdService>()->SetPolicy(policy);
        Preferences().SetLevelFailCounter(failedInARow);
        LoadGame();
        Seconds(VIDEO_READY);
    }
    engine::SceneObject& Object(const char* name) {
        engine::SceneObject* object = engine.GetActiveScene()->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    bool Shown(const char* name) { return Object(name).IsActiveInHierarchy(); }
    // Presses a button and lets the video's result arrive (at the frame's end).
    void Press(const char* name) {
        ASSERT_TRUE(Shown(name)) << name;
        Object(name).GetComponent<engine::Button>()->Click();
        Frames(2);
    }
    // The balls run out at `collapse` short of the finish: every ball left falls far from the
    // blocks, and the finish wait after the last ends in the check.
    void RunOutAt(int collapse) {
        auto& blocks = *Scene().GetDesignTool().GetBreakableObjectController();
        for (game::BreakableObject* block : blocks.currentBreakableObjects) {
            while (block->GetDamageTaken() < collapse || block->activePiece == 0.0f) {
                block->Damage();
            }
        }
        ASSERT_EQ(blocks.GetDamageTaken(), collapse);
        DropAllFarAway();
    }
    void DropAllFarAway() {
        while (BallCount() > 0.0f) {
            ASSERT_NE(Drop(FAR_AWAY), nullptr);
        }
        Seconds(4.0 + 2.0 / 60.0);
    }
    game::FallObject* Drop(float x = 0.0f) {
        return Scene().GetFallObjectController().TriggerFalling(
            x, 0.0f, Scene().GetFallObjectSkinController().GetFallTemplate());
    }
    // The level ended as failed (it reloads at once, so the count of failures tells).
    bool Failed(int failedBefore) { return Preferences().GetLevelFailCounter() == failedBefore + 1; }

    static constexpr float FAR_AWAY = 40.0f; // on the floor, clear of every block

    bool _started = false;
    LastChanceToEarnExtraBallPanel& LastChance() { return Scene().GetLastChanceToEarnExtraBallPanel(); }
    // The rewarded-video events sent so far, in order, as "name@level".
    std::vector<std::string> RewardedEvents() {
        std::vector<std::string> events;
        std::ifstream in(engine::EventLog::PathIn(dir.Path()));
        for (std::string line; std::getline(in, line);) {
            const auto event = nlohmann::json::parse(line);
            const std::string name = event.value("name", "");
            if (event.value("event", "") == "custom" && name.rfind("rewarded_", 0) == 0) {
                events.push_back(name + "@" + std::to_string(event.value("level", -1)));
            }
        }
        return events;
    }
};

TEST_F(BoosterTest, AWatchedExtraBallVideoAddsOneBallForThisLevelOnly) {
    Play(AdPolicy::Finish);
    ASSERT_EQ(BallCount(), 2.0f);
    Press("ExtraBallButton");
    EXPECT_EQ(BallCount(), 3.0f);
    EXPECT_FALSE(Shown("ExtraBallButton")) << "once per level";
    EXPECT_TRUE(Shown("FeverButton")) << "the other booster is still on offer";
    EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{"rewarded_extra_ball_ingame_start@1",
                                                          "rewarded_extra_ball_ingame_completed@1"}));
    // Bought, one tap, then the player quits: the next start has the two balls of every level.
    ASSERT_NE(Drop(), nullptr);
    Scene().GetMarketButtonController().OutsideOfTheButtonsPressed(); // the tap that starts play
    EXPECT_EQ(Scene().GetFallObjectInitialState().ballCount, 2);
    EXPECT_EQ(testing_support::ReadStoredRecords(dir.Settings()).progress->ballCount, 2);
    LoadGame();
    EXPECT_EQ(BallCount(), 2.0f) << "the extra ball was for the level it was bought in";
}

TEST_F(BoosterTest, FeverMakesTheNextBallsBreakAsTheHeaviestBall) {
    Play(AdPolicy::Finish);
    ASSERT_LT(Scene().GetFallObjectController().GetMass(), game::FallAndBreakableObjectSetter::FEVER_MASS)
        << "a new player's balls are light";
    Press("FeverButton");
    EXPECT_FALSE(Shown("FeverButton"));
    EXPECT_EQ(RewardedEvents(),
              (std::vector<std::string>{"rewarded_fever_ball_start@1", "rewarded_fever_ball_completed@1"}));
    game::FallObject* ball = Drop();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->size, game::FallAndBreakableObjectSetter::FEVER_MASS);
    EXPECT_TRUE(ball->feverModeParticle->IsPlaying());
    // The play's start works the mass out again; fever holds through it.
    Scene().GetFallAndBreakableObjectSetter().SetObjects();
    ball = Drop();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->size, game::FallAndBreakableObjectSetter::FEVER_MASS);
}

TEST_F(BoosterTest, SkippedOrFailedVideosGrantNothingAndLeaveTheButtonsOnOffer) {
    for (AdPolicy policy : {AdPolicy::Skip, AdPolicy::Fail}) {
        SCOPED_TRACE(engine::AdService::PolicyName(policy));
        Play(policy);
        const float mass = Scene().GetFallObjectController().GetMass();
        Press("ExtraBallButton");
        Press("FeverButton");
        EXPECT_EQ(BallCount(), 2.0f);
        EXPECT_EQ(Scene().GetFallObjectController().GetMass(), mass);
        EXPECT_FALSE(Scene().GetFallObjectController().useFeverMode);
        EXPECT_TRUE(Shown("ExtraBallButton"));
        EXPECT_TRUE(Shown("FeverButton"));
    }
}

TEST_F(BoosterTest, WithoutAVideoNoBoosterIsShown) {
    Play(AdPolicy::None, 3);
    EXPECT_FALSE(Shown("ExtraBallButton"));
    EXPECT_FALSE(Shown("FeverButton"));
    RunOutAt(50);
    EXPECT_TRUE(Failed(3)) << "no offer without a video: the level fails at once";
}

TEST_F(BoosterTest, OpeningTheShopHidesTheButtonsAndClosingShowsOnlyTheUnused) {
    Play(AdPolicy::Finish);
    Press("ExtraBallButton");
    auto& fever = *Object("FeverBooster").GetComponent<game::BoosterController>();
    auto& extraBall = *Object("ExtraBallBooster").GetComponent<game::BoosterController>();
    fever.SetIsInShop(true);
    extraBall.SetIsInShop(true);
    EXPECT_FALSE(Shown("FeverButton"));
    Seconds(VIDEO_READY); // the next video loads
    fever.SetIsInShop(false);
    extraBall.SetIsInShop(false);
    EXPECT_TRUE(Shown("FeverButton"));
    EXPECT_FALSE(Shown("ExtraBallButton"));
}

// c failed levels in a row, k the remote count: offered when c is a non-zero multiple of a
// non-zero k.
TEST(LastChanceRuleTest, OfferedAfterEveryKthFailedLevelInARow) {
    struct Case {
        int c, k;
        bool offered;
    };
    for (const Case& t :
         {Case{3, 3, true}, Case{6, 3, true}, Case{1, 1, true}, Case{4, 1, true}, Case{2, 3, false},
          Case{4, 3, false}, Case{0, 3, false}, Case{0, 1, false}, Case{3, 0, false}, Case{0, 0, false}}) {
        EXPECT_EQ(LastChanceToEarnExtraBallPanel::IsOfferDue(t.c, t.k), t.offered) << t.c << " mod " << t.k;
    }
}

TEST_F(BoosterTest, TheLastChanceFollowsTheDefaultRunOfThreeFailures) {
    for (int failedInARow : {0, 2, 3}) {
        SCOPED_TRACE(failedInARow);
        Play(AdPolicy::Finish, failedInARow);
        RunOutAt(50);
        const bool offered = failedInARow == 3;
        EXPECT_EQ(Failed(failedInARow), !offered);
        if (offered) {
            EXPECT_TRUE(Shown("LastChancePanel"));
        }
    }
}

TEST_F(BoosterTest, ARemoteCountOfZeroNeverOffersTheLastChance) {
    std::ofstream(dir.Path() / "remote-config.json") << R"({"extra_ball_level_count": 0})";
    Play(AdPolicy::Finish, 3);
    RunOutAt(50);
    EXPECT_TRUE(Failed(3));
}

TEST_F(BoosterTest, TheWatchedLastChanceAddsABallRetiresTheInGameOneAndIsNotOfferedAgain) {
    Play(AdPolicy::Finish, 3);
    ASSERT_TRUE(Shown("ExtraBallButton"));
    RunOutAt(50);
    ASSERT_TRUE(Shown("LastChancePanel"));
    EXPECT_TRUE(Shown("LastChanceWatchButton"));
    EXPECT_FALSE(Shown("LastChanceNoThanksButton"));
    const float balls = BallCount();
    Press("LastChanceWatchButton");
    EXPECT_EQ(BallCount(), balls + 1.0f);
    EXPECT_FALSE(Shown("LastChancePanel"));
    EXPECT_FALSE(Shown("LastChanceBackground"));
    EXPECT_FALSE(Shown("ExtraBallButton")) << "never pressed, but retired";
    EXPECT_FALSE(LastChance().CanOpenPanel());
    EXPECT_EQ(RewardedEvents(), (std::vector<std::string>{"rewarded_extra_ball_endgame_start@1",
                                                          "rewarded_extra_ball_endgame_completed@1"}));
    EXPECT_FALSE(Failed(3)) << "the level goes on";

    // The added ball falls short too: this time the level fails without a second offer.
    DropAllFarAway();
    EXPECT_TRUE(Failed(3));
}

TEST_F(BoosterTest, ASkippedLastChanceGrantsNothingAndAfterFiveSecondsOnlyNoThanksIsLeft) {
    Play(AdPolicy::Skip, 3);
    RunOutAt(50);
    ASSERT_TRUE(Shown("LastChancePanel"));
    const float balls = BallCount();
    Press("LastChanceWatchButton");
    EXPECT_EQ(BallCount(), balls);
    EXPECT_TRUE(Shown("LastChancePanel"));
    EXPECT_TRUE(LastChance().IsNotUsed());
    const float fill = Object("LastChanceTimer").GetComponent<engine::Image>()->GetFillAmount();
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f) << "the countdown runs";

    Seconds(LastChanceToEarnExtraBallPanel::OFFER_SECONDS);
    EXPECT_FALSE(Shown("LastChanceWatchButton"));
    ASSERT_TRUE(Shown("LastChanceNoThanksButton"));
    // The skipped video reloads: the offer is over all the same, only "No thanks" stays.
    Seconds(VIDEO_READY);
    ASSERT_TRUE(LastChance().IsAdLoaded());
    EXPECT_FALSE(Shown("LastChanceWatchButton")) << "the watch button never comes back";
    ASSERT_TRUE(Shown("LastChanceNoThanksButton"));
    EXPECT_FALSE(Failed(3)) << "the panel waits for the player";
    Object("LastChanceNoThanksButton").GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Failed(3));
}

} // namespace
} // namespace projecttest
