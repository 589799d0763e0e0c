/*
 * Runs the ad manager inside the real game scene and checks when it offers interstitials and how
 * rewarded videos report back. Each test writes a remote interval list, picks how the ad service
 * ends its ads, loads the game and then moves time on by seconds or frames. Outcomes are read from
 * the manager, from the stored interval index and from the event log in the data directory. The
 * countdown, the index and the ad service carry over a scene reload, while the manager and its
 * callbacks belong to one level, and many of the tests turn on that difference.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KeptSubscriptions.h"
#include "engine/services/AdService.h"
#include "engine/services/EventLog.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameSceneFixture.h"
#include "game/managers/AdManager.h"
#include "game/managers/TimerManager.h"
#include "game/scenes/AdObjectsBuilder.h"
#include "game/signals/LevelFailedSignal.h"
#include "game/signals/LevelFinishedSignal.h"
#include "game/views/AdInfoView.h"

namespace {

using engine::AdPolicy;
using game::AdManager;
using game::RewardedAdResult;

constexpr const char* FAILED_TEXT = "Sorry for issue. Please try again.";
constexpr const char* SKIPPED_TEXT = "You should watch entire video to earn prize.";

// The game scene with the remote interval list `timers` and ads ending by `policy`.
class AdManagerTest : public projecttest::GameSceneFixture {
protected:
    // Does both halves of the start at once. Tests that must change the stored preferences before
    // the scene loads call Prepare and Begin themselves.
    void Start(const std::string& timers, AdPolicy policy) {
        Prepare(timers, policy);
        Begin();
    }
    void Prepare(const std::string& timers, AdPolicy policy) {
        // The interval list is JSON text inside a JSON file: the inner dump makes the text
        // {"timers":"1, 2"}, and the outer one stores it as an escaped string. The stream is a
        // temporary, so the file is closed and complete before the project starts below.
        std::ofstream(dir.Path() / "remote-config.json")
            << nlohmann::json{{"interstitial", nlohmann::json{{"timers", timers}}.dump()}}.dump();
        StartGameProject();
        Ads().SetPolicy(policy);
    }
    void Begin() {
        LoadGame();
        Frames(1); // the ad manager's first frame: the countdown starts
    }
    engine::AdService& Ads() { return engine.GetProjectContainer().Resolve<engine::AdService>(); }
    // Resolved from the current scene on every call, because a reload replaces the scene; a
    // reference kept from before Reload would point into the old level.
    AdManager& Manager() { return SceneContainer().Resolve<AdManager>(); }
    game::AdInfoView& InfoView() { return *Manager().adInfoView; }
    game::TimerManager& Timers() { return *game::TimerManager::GetInstance(engine); }
    // Loads the game scene again as the next level would, with one frame for the new manager to
    // start its countdown.
    void Reload() {
        LoadGame();
        Frames(1);
    }
    // Until the ad service is set up and has loaded what the manager asked for.
    void WaitForLoads() { Seconds(engine::AdService::INIT_SECONDS + engine::AdService::LOAD_SECONDS + 0.1); }

    // Reads the log from the start on each call and returns its ad lines in file order, so back()
    // is the newest one. The log holds one JSON object per line, shared with other services, hence
    // the filter.
    std::vector<nlohmann::json> AdLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(engine::EventLog::PathIn(dir.Path()));
        for (std::string line; std::getline(in, line);) {
            auto parsed = nlohmann::json::parse(line);
            if (parsed["service"] == "ads") {
                lines.push_back(std::move(parsed));
            }
        }
        return lines;
    }
    int CountAdEvents(const char* event) {
        int count = 0;
        for (const auto& line : AdLines()) {
            count += line["event"] == event ? 1 : 0;
        }
        return count;
    }
    int Interstitials() { return CountAdEvents("interstitial_opened"); }
};

// -- the interstitial countdown

TEST_F(AdManagerTest, InterstitialsAreOfferedOnlyAtLevelEndsSpacedByTheListAndWrapping) {
    // The first interval is 1 second: at 0.9 an offer is refused, and 0.2 later, at 1.1, it is
    // allowed.
    Start("1, 2", AdPolicy::Finish);
    Seconds(0.9);
    EXPECT_FALSE(Manager().CanShowInterstitial());
    Manager().ShowInterstitial();
    EXPECT_EQ(Interstitials(), 0) << "not before the first interval has run out";
    Seconds(0.2);
    EXPECT_TRUE(Manager().CanShowInterstitial());
    Seconds(3.0);
    EXPECT_EQ(Interstitials(), 0) << "a run-out countdown alone shows nothing";
    Manager().ShowInterstitial();
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(Manager().CanShowInterstitial());
    // Showing the ad moves the stored index from 0 to 1 at once, and the reload below picks the 2
    // second interval by it.
    EXPECT_EQ(Preferences().GetAdTimeIndex(), 1);

    Reload(); // the next level counts the second interval
    // Now 1.9 seconds are still too few for the second interval, so the count stays at 1; at 2.1
    // the second ad opens.
    Seconds(1.9);
    Manager().ShowInterstitial();
    EXPECT_EQ(Interstitials(), 1);
    Seconds(0.2);
    Manager().ShowInterstitial();
    EXPECT_EQ(Interstitials(), 2);
    EXPECT_EQ(Preferences().GetAdTimeIndex(), 0) << "wraps after the last interval";

    Reload(); // and the first again
    Seconds(0.9);
    EXPECT_FALSE(Manager().CanShowInterstitial());
    Seconds(0.2);
    EXPECT_TRUE(Manager().CanShowInterstitial());
}

TEST_F(AdManagerTest, TheCountdownGoesOnAcrossASceneReload) {
    // Before the reload 2.0 seconds pass and after it 0.8, which makes 2.8 of 3; another 0.3 gives
    // 3.1. A countdown that began again with the scene would have reached only about 1.1 by then.
    Start("3", AdPolicy::Finish);
    Seconds(2.0);
    Reload();
    Seconds(0.8);
    EXPECT_FALSE(Manager().CanShowInterstitial());
    Seconds(0.3);
    EXPECT_TRUE(Manager().CanShowInterstitial()) << "the interval counts on from the last level";
}

TEST_F(AdManagerTest, ARunOutIntervalWithNoInterstitialReadyIsCountedAgainNextLevel) {
    Start("1", AdPolicy::Fail); // fail fills no interstitial
    Seconds(1.2);
    ASSERT_TRUE(Manager().CanShowInterstitial());
    Manager().ShowInterstitial();
    EXPECT_EQ(Interstitials(), 0);
    // The index moves on only when an ad was really shown, so the same interval is due again. The
    // reload then counts it from 0 rather than leaving it run out.
    EXPECT_EQ(Preferences().GetAdTimeIndex(), 0);
    Reload();
    EXPECT_FALSE(Manager().CanShowInterstitial());
    Seconds(1.1);
    EXPECT_TRUE(Manager().CanShowInterstitial());
}

TEST_F(AdManagerTest, AStoredIndexBeyondTheListStartsItAgain) {
    Prepare("1,5", AdPolicy::Finish);
    // A list of two has the indexes 0 and 1, so 2 is the first one out of range. It has to be
    // stored before Begin, because loading the scene is what checks the index and starts the
    // timer.
    Preferences().SetAdTimeIndex(2); // fits the default list of three, not this one of two
    Begin();
    EXPECT_EQ(Preferences().GetAdTimeIndex(), 0);
    ASSERT_TRUE(Timers().IsRunning(AdManager::InterTimerKey));
    // A total of 1 second, not 5, proves that the timer was started from the first entry and that
    // the index was not merely corrected in the store.
    EXPECT_FLOAT_EQ(Timers().Find(AdManager::InterTimerKey)->TotalTime(), 1.0f);
}

TEST_F(AdManagerTest, ANegativeStoredIndexFromADamagedRecordStartsTheListAgain) {
    Prepare("1,5", AdPolicy::Finish);
    // A check against the list's size alone would let -1 through and read in front of the first
    // interval.
    Preferences().SetAdTimeIndex(-1);
    Begin();
    EXPECT_EQ(Preferences().GetAdTimeIndex(), 0);
    ASSERT_TRUE(Timers().IsRunning(AdManager::InterTimerKey));
    EXPECT_FLOAT_EQ(Timers().Find(AdManager::InterTimerKey)->TotalTime(), 1.0f);
}

TEST_F(AdManagerTest, ARewardedVideoStopsTheCountdownAndAFinishedOneUsesUpARunOutInterval) {
    Start("1", AdPolicy::Finish);
    // This wait counts towards the 1 second interval as well; the extra 0.4 seconds and the
    // assertion below make sure that it has run out before the video is asked for.
    WaitForLoads();
    Seconds(0.4);
    ASSERT_TRUE(Manager().CanShowInterstitial());
    std::vector<RewardedAdResult> results;
    Manager().ShowRewarded([&results](RewardedAdResult result) { results.push_back(result); });
    // The countdown stops when the video starts, not when its result comes in a frame later.
    EXPECT_FALSE(Timers().IsRunning(AdManager::InterTimerKey));
    Frames(1);
    ASSERT_EQ(results, std::vector<RewardedAdResult>{RewardedAdResult::Finished});
    // The finished video takes the place of the interstitial that was due, so the player isn't
    // shown both at the same level end.
    EXPECT_FALSE(Manager().CanShowInterstitial());
    Seconds(3.0);
    EXPECT_FALSE(Manager().CanShowInterstitial()) << "no countdown runs for the rest of the level";
    Manager().ShowInterstitial();
    EXPECT_EQ(Interstitials(), 0);

    Reload(); // the next level's countdown starts from 0
    ASSERT_TRUE(Timers().IsRunning(AdManager::InterTimerKey));
    Seconds(1.1);
    EXPECT_TRUE(Manager().CanShowInterstitial());
}

TEST_F(AdManagerTest, AFailedLevelOffersTheInterstitialThroughTheLevelFlow) {
    Start("1", AdPolicy::Finish);
    WaitForLoads();
    Seconds(0.4);
    // The test doesn't call ShowInterstitial here: the signal alone must lead the level flow to
    // the manager, so this covers the wiring between them.
    SceneContainer().Resolve<engine::SignalBus>().Fire(game::LevelFailedSignal(12, 40));
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_EQ(Preferences().GetAdTimeIndex(), 0) << "one interval only: wrapped at once";
    // The ad opens within Fire, but its closing is logged during the frames that follow.
    Frames(2);
    EXPECT_EQ(CountAdEvents("interstitial_closed"), 1);
}

TEST_F(AdManagerTest, AWonLevelOffersTheInterstitialThroughTheLevelFlow) {
    Start("1", AdPolicy::Finish);
    WaitForLoads();
    Seconds(0.4);
    SceneContainer().Resolve<engine::SignalBus>().Fire(game::LevelFinishedSignal(12, 100));
    EXPECT_EQ(Interstitials(), 1);
}

TEST_F(AdManagerTest, ALevelEndBeforeTheIntervalShowsNothing) {
    Start("50,100,200", AdPolicy::Finish);
    WaitForLoads();
    SceneContainer().Resolve<engine::SignalBus>().Fire(game::LevelFailedSignal(12, 40));
    EXPECT_EQ(Interstitials(), 0);
    // Not even a request may be logged, so the manager has to check its countdown before it turns
    // to the ad service.
    EXPECT_EQ(CountAdEvents("show_interstitial"), 0);
}

// -- rewarded videos

TEST_F(AdManagerTest, EachPolicysResultReachesTheCallbackAndOnlyFinishedPaysSilently) {
    struct Case {
        AdPolicy policy;
        RewardedAdResult result;
        const char* message; // null: no message
        const char* logged;
    };
    Start("50", AdPolicy::Finish);
    // A failing video still counts as available, so all three policies pass the availability check
    // and differ only in the result. Finish comes first, when no earlier message can be on screen.
    for (const Case c : {Case{AdPolicy::Finish, RewardedAdResult::Finished, nullptr, "finished"},
                         Case{AdPolicy::Skip, RewardedAdResult::Skipped, SKIPPED_TEXT, "skipped"},
                         Case{AdPolicy::Fail, RewardedAdResult::Failed, FAILED_TEXT, "failed"}}) {
        SCOPED_TRACE(engine::AdService::PolicyName(c.policy));
        Ads().SetPolicy(c.policy);
        // Each show uses up the loaded video, so the next one must be loaded before every case.
        WaitForLoads();
        ASSERT_TRUE(Manager().IsRewardedVideoAvailable());
        std::vector<RewardedAdResult> results;
        Manager().ShowRewarded([&results](RewardedAdResult result) { results.push_back(result); });
        // The result never arrives inside ShowRewarded when a video plays; it comes with the next
        // frame, which is why the caller passes a callback.
        EXPECT_TRUE(results.empty());
        Frames(1);
        EXPECT_EQ(results, std::vector<RewardedAdResult>{c.result});
        EXPECT_EQ(InfoView().IsShown(), c.message != nullptr);
        if (c.message != nullptr) {
            EXPECT_EQ(InfoView().GetText(), c.message);
            // Closing the panel matters for the next round: left open after Skip, it would already
            // count as shown before Fail had reported anything.
            InfoView().okButton->Click();
            EXPECT_FALSE(InfoView().IsShown());
        }
        const auto lines = AdLines();
        EXPECT_EQ(lines.back()["event"], "rewarded_result");
        EXPECT_EQ(lines.back()["result"], c.logged);
    }
}

TEST_F(AdManagerTest, WithNoVideoTheCallerGetsFailedAtOnceWithTheMessage) {
    Start("50", AdPolicy::None);
    WaitForLoads();
    EXPECT_FALSE(Manager().IsRewardedVideoAvailable());
    std::vector<RewardedAdResult> results;
    Manager().ShowRewarded([&results](RewardedAdResult result) { results.push_back(result); });
    // No frame has run since the request, so with no video to play the callback is called from
    // within ShowRewarded itself.
    EXPECT_EQ(results, std::vector<RewardedAdResult>{RewardedAdResult::Failed});
    EXPECT_TRUE(InfoView().IsShown());
    EXPECT_EQ(InfoView().GetText(), FAILED_TEXT);
    EXPECT_TRUE(Timers().IsRunning(AdManager::InterTimerKey)) << "no video started, the countdown goes on";
    const auto lines = AdLines();
    // Guards the subscripts below, as size() - 2 would wrap round to a huge number for a shorter
    // list. The last two lines must be the request and then its result.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2]["event"], "show_rewarded");
    EXPECT_EQ(lines[lines.size() - 2]["available"], false);
    EXPECT_EQ(lines.back()["result"], "failed");
}

TEST_F(AdManagerTest, TheMessagePanelsOkButtonClosesItUnderAFinger) {
    Start("50", AdPolicy::None);
    // An empty callback is accepted, and the message still appears without anyone waiting for the
    // result.
    Manager().ShowRewarded({});
    Frames(1);
    ASSERT_TRUE(InfoView().IsShown());
    auto* ok = engine.GetActiveScene()->Find(game::AD_INFO_OK_BUTTON_NAME);
    ASSERT_NE(ok, nullptr);
    // The tap goes through the input at the button's place on screen, unlike Click() in the test
    // above, so a button that is covered or laid out wrongly would fail here.
    input->QueueTap(ok->GetComponent<engine::RectTransform>()->GetScreenRect().Center());
    Frames(2);
    EXPECT_FALSE(InfoView().IsShown());
}

TEST_F(AdManagerTest, ListenersHearEveryLoadedVideo) {
    Start("50", AdPolicy::Finish);
    int heard = 0;
    kept.Keep(Manager().Subscribe([&heard] { ++heard; }));
    WaitForLoads();
    EXPECT_EQ(heard, 1);
    Manager().ShowRewarded({});
    WaitForLoads();
    EXPECT_EQ(heard, 2) << "the next video loads after a show";
}

TEST_F(AdManagerTest, AResultAfterItsLevelIsGoneReachesNoOldRequester) {
    Start("50", AdPolicy::Panel);
    WaitForLoads();
    int calls = 0;
    Manager().ShowRewarded([&calls](RewardedAdResult) { ++calls; });
    // Under this policy the video stays on screen for REWARDED_SECONDS, which leaves time to
    // reload the level while it is still playing.
    ASSERT_TRUE(Ads().IsShowingPanel());
    Reload(); // the requester's level is gone before the video ends
    Seconds(engine::AdService::REWARDED_SECONDS + 0.2);
    EXPECT_FALSE(Ads().IsShowingPanel());
    // The ad service outlives the level and still logs the result once, but the old callback must
    // not run, since what it captured may be gone with its level. The new level shows no message
    // for it either.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CountAdEvents("rewarded_result"), 1);
    EXPECT_FALSE(InfoView().IsShown());
}

} // namespace
