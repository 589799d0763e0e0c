/*
 * Drives the ad service from set-up through loading and showing to the reported result, and checks
 * the outcome in callbacks, subscriptions and the event log file. The headless tests build their
 * own service and step it by hand with Tick, while the panel tests add it to the engine through
 * Start and let whole frames run, input and UI included. Both kinds use the fixture's log and its
 * records of results, openings and closings, so a test that makes several services finds the lines
 * of them all in one file. Time is counted in frames of 1/60 s, and an ad is ready only once
 * set-up and a load have had their frames.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "KeptSubscriptions.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdService.h"
#include "engine/services/EventLog.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/TestDataDir.h"

namespace {

using engine::AdPolicy;
using engine::AdService;
using engine::RewardedVideoResult;

// Members are destroyed in reverse order: the engine, with the service that Start gave it, goes
// before the log, and the log before its folder. The log also takes its path from dir, so dir, log
// and engine have to keep this order.
class AdServiceTest : public ::testing::Test {
protected:
    AdServiceTest() {
        // Input is looked up right after this, so the platform systems have to be in place first.
        engine::AddPlatformSystems(engine);
        input = engine.GetSystem<engine::Input>();
    }

    // The callbacks are set before Init so that no result can be missed. The service is handed
    // over to the engine, and ads is a plain pointer for the tests to reach it.
    AdService& Start(AdPolicy policy) {
        ads = &engine.AddSystem(std::make_unique<AdService>(engine, log, policy));
        ads->SetRewardedResultCallback([this](RewardedVideoResult result) { results.push_back(result); });
        ads->SetInterstitialOpenedCallback([this] { ++opened; });
        ads->SetInterstitialClosedCallback([this] { ++closed; });
        ads->Init("key", {"rewarded"}, {"banner"}, {"interstitial"}, false);
        return *ads;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(1.0f / 60.0f);
        }
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.6 s gives 36 frames even if the
    // float product lands just under 36.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Set-up and a load are done.
    void Loaded() { Seconds(AdService::INIT_SECONDS + AdService::LOAD_SECONDS + 0.05f); }

    // Reads the file from its start while the log is still open, so it depends on events being
    // written as they are logged. Lines of other services are skipped, and a line that is not JSON
    // throws and fails the test.
    std::vector<nlohmann::json> AdLines() const {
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
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> events;
        for (const auto& line : AdLines()) {
            events.push_back(line["event"].get<std::string>());
        }
        return events;
    }
    engine::SceneObject* Overlay(const char* name) { return engine.GetPersistentScene().Find(name); }
    // False both for an overlay that is not in the scene and for one that is there but hidden.
    bool Shows(const char* name) {
        const auto* object = Overlay(name);
        return object != nullptr && object->IsActiveInHierarchy();
    }

    testing_support::TestDataDir dir;
    engine::EventLog log{engine::EventLog::PathIn(dir.Path())};
    engine::Engine engine;
    engine::Input* input = nullptr;
    AdService* ads = nullptr;
    std::vector<RewardedVideoResult> results;
    int opened = 0;
    int closed = 0;
};

// Runs the service's end-of-frame step `frames` times, one 1/60 s frame each, without the frame
// loop (for services not added to the engine).
void Tick(AdService& service, int frames) {
    for (int i = 0; i < frames; ++i) {
        service.LateFrame();
    }
}

TEST_F(AdServiceTest, EachHeadlessPolicyDecidesTheRewardedResultAtTheFramesEnd) {
    struct Case {
        AdPolicy policy;
        RewardedVideoResult result;
        const char* logged;
    };
    for (const Case c : {Case{AdPolicy::Finish, RewardedVideoResult::Finished, "finished"},
                         Case{AdPolicy::Skip, RewardedVideoResult::Skipped, "skipped"},
                         Case{AdPolicy::Fail, RewardedVideoResult::Failed, "failed"}}) {
        SCOPED_TRACE(AdService::PolicyName(c.policy));
        // The fixture's list is shared by the three cases, so each has to start with it empty.
        results.clear();
        AdService service(engine, log, c.policy);
        service.SetRewardedResultCallback([this](RewardedVideoResult result) { results.push_back(result); });
        service.Init("key", {"rewarded"}, {"banner"}, {"interstitial"}, false);
        // 30 ticks are half a second, too short for set-up plus a load, and the full second
        // reached 30 ticks later is enough. Changes to INIT_SECONDS or LOAD_SECONDS have to keep
        // their sum between the two.
        Tick(service, 30);
        EXPECT_FALSE(service.IsRewardedVideoAvailable()) << "not before set-up and a load";
        Tick(service, 30);
        ASSERT_TRUE(service.IsRewardedVideoAvailable());
        service.ShowRewardedVideo();
        EXPECT_TRUE(results.empty()) << "the result comes later, not inside the call";
        EXPECT_FALSE(service.IsRewardedVideoAvailable()) << "a shown video is used up";
        Tick(service, 1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        const auto lines = AdLines();
        // The log still holds the lines of earlier cases, so the newest two are counted from the
        // end. Without this check, size() - 2 could wrap round.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2]["event"], "show_rewarded");
        // The line records the state at the moment the show was asked for, before the video was
        // used up.
        EXPECT_EQ(lines[lines.size() - 2]["available"], true);
        EXPECT_EQ(lines.back()["event"], "rewarded_result");
        EXPECT_EQ(lines.back()["result"], c.logged);
        // Set-up is done by now, so only a load has to fit: 31 ticks are enough where 30 were too
        // few for both.
        Tick(service, 31);
        EXPECT_TRUE(service.IsRewardedVideoAvailable()) << "the next video loads after a show";
    }
}

TEST_F(AdServiceTest, NoneFillsNothingAndAVideoShownAnywayFails) {
    AdService service(engine, log, AdPolicy::None);
    int rewardedLoads = 0;
    int bannerLoads = 0;
    testing_support::KeptSubscriptions kept;
    kept.Keep(
        service.rewardedVideoLoaded.Subscribe([&rewardedLoads](const std::string&) { ++rewardedLoads; }));
    kept.Keep(service.adLoaded.Subscribe([&bannerLoads](const std::string&) { ++bannerLoads; }));
    service.SetRewardedResultCallback([this](RewardedVideoResult result) { results.push_back(result); });
    service.Init("key", {"rewarded"}, {"banner"}, {"interstitial"}, false);
    service.LoadBanner();
    service.LoadInterstitial();
    // Ten seconds' worth of ticks, far beyond the 60 that are enough in the other tests, so an
    // empty result means never filled and not just late.
    Tick(service, 600);
    EXPECT_FALSE(service.IsRewardedVideoAvailable());
    EXPECT_FALSE(service.IsInterstitialReady());
    service.ShowBanner();
    EXPECT_FALSE(service.IsBannerShown());
    EXPECT_EQ(rewardedLoads + bannerLoads, 0);
    // Even with nothing loaded the caller gets one answer, so game code that waits for the result
    // is not left hanging.
    service.ShowRewardedVideo();
    Tick(service, 1);
    EXPECT_EQ(results, std::vector<RewardedVideoResult>{RewardedVideoResult::Failed});
    const auto events = AdEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded_loaded"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "banner_loaded"), 0);
    EXPECT_EQ(events.back(), "rewarded_result");
}

TEST_F(AdServiceTest, LoadsAskedBeforeSetUpStartWithItAndEveryStepIsALine) {
    AdService service(engine, log, AdPolicy::Finish);
    std::vector<std::string> heard;
    testing_support::KeptSubscriptions kept;
    kept.Keep(service.initialized.Subscribe(
        [&heard](const std::string& unit) { heard.push_back("init " + unit); }));
    kept.Keep(
        service.adLoaded.Subscribe([&heard](const std::string& unit) { heard.push_back("banner " + unit); }));
    kept.Keep(service.rewardedVideoLoaded.Subscribe(
        [&heard](const std::string& unit) { heard.push_back("video " + unit); }));
    service.SetInterstitialOpenedCallback([this] { ++opened; });
    service.SetInterstitialClosedCallback([this] { ++closed; });
    // Asked before Init has named a banner unit; the request is kept and served once set-up is
    // done.
    service.LoadBanner();
    service.Init("key", {"r1"}, {"b1"}, {"i1"}, false);
    service.LoadInterstitial();
    Tick(service, 60);
    // Set-up is announced before the loads that waited for it. Nobody asked for the video: Init
    // starts that load by itself.
    EXPECT_EQ(heard, (std::vector<std::string>{"init r1", "banner b1", "video r1"}));
    service.ShowBanner();
    EXPECT_TRUE(service.IsBannerShown());
    ASSERT_TRUE(service.IsInterstitialReady());
    service.ShowInterstitial();
    EXPECT_EQ(opened, 1) << "opened inside the call that shows it";
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(service.IsInterstitialReady()) << "used up by the show";
    Tick(service, 1);
    EXPECT_EQ(closed, 1);
    // The repeated call still writes a line of its own, marked with again, which is why the
    // expected list ends in init.
    service.Init("key", {"r1"}, {"b1"}, {"i1"}, false);
    const std::vector<std::string> expected{"load_banner",         "init",
                                            "load_interstitial",   "initialized",
                                            "banner_loaded",       "interstitial_loaded",
                                            "rewarded_loaded",     "show_banner",
                                            "show_interstitial",   "interstitial_opened",
                                            "interstitial_closed", "init"};
    EXPECT_EQ(AdEvents(), expected);
    // Index 1 is the first Init, because the early load_banner took index 0.
    EXPECT_EQ(AdLines()[1]["policy"], "finish");
    EXPECT_EQ(AdLines().back()["again"], true) << "a second Init changes nothing";
}

TEST_F(AdServiceTest, InitWithoutAKeyOrUnitsIsRefused) {
    AdService service(engine, log, AdPolicy::Finish);
    EXPECT_THROW(service.Init("", {"r"}, {"b"}, {"i"}, false), std::invalid_argument);
    // The empty list here is the rewarded one; the other two are filled.
    EXPECT_THROW(service.Init("key", {}, {"b"}, {"i"}, false), std::invalid_argument);
    EXPECT_FALSE(service.IsInitialized());
}

TEST_F(AdServiceTest, PolicyNamesRoundTrip) {
    for (const AdPolicy policy :
         {AdPolicy::Panel, AdPolicy::Finish, AdPolicy::Skip, AdPolicy::Fail, AdPolicy::None}) {
        EXPECT_EQ(AdService::PolicyFromName(AdService::PolicyName(policy)), policy);
    }
    // Names match by exact case: the log has finish in small letters, so the capital makes this
    // one unknown.
    EXPECT_FALSE(AdService::PolicyFromName("Finish"));
    EXPECT_FALSE(AdService::PolicyFromName(""));
}

// -- the panel, through the frame loop and the UI, as a finger presses it

class AdPanelTest : public AdServiceTest {
protected:
    // Leaves each panel test with a rewarded video ready; banners and interstitials still have to
    // be asked for.
    void SetUp() override {
        Start(AdPolicy::Panel);
        Loaded();
    }
    // A failed ASSERT in here returns from this helper only, and the calling test goes on.
    void PressClose() {
        const auto* close = Overlay(AdService::CLOSE_BUTTON_NAME);
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->IsActiveInHierarchy());
        input->QueueTap(close->GetComponent<engine::RectTransform>()->GetScreenRect().Center());
        // The tap is only queued above, so it has no effect until frames run.
        Frames(2);
    }
};

TEST_F(AdPanelTest, WaitingOutTheRewardedCountdownFinishesWithPlayPaused) {
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo();
    // Already zero before a frame has run. The countdown below still reaches its end, so it must
    // not depend on scaled time.
    EXPECT_EQ(engine.GetTime().timeScale, 0.0f) << "play waits behind the panel";
    Frames(1);
    EXPECT_TRUE(Shows(AdService::PANEL_NAME));
    // Stops about half a second short of the end; the 0.6 s further down then crosses it with a
    // tenth of a second to spare.
    Seconds(AdService::REWARDED_SECONDS - 0.5f);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(Shows(AdService::PANEL_NAME));
    Seconds(0.6f);
    EXPECT_EQ(results, std::vector<RewardedVideoResult>{RewardedVideoResult::Finished});
    EXPECT_FALSE(Shows(AdService::PANEL_NAME));
    EXPECT_EQ(engine.GetTime().timeScale, 1.0f);
}

TEST_F(AdPanelTest, TheCloseButtonBeforeTheEndSkips) {
    ads->ShowRewardedVideo();
    // Has to stay shorter than REWARDED_SECONDS, or the countdown would end first and the result
    // would be Finished.
    Seconds(2.0f);
    PressClose();
    EXPECT_EQ(results, std::vector<RewardedVideoResult>{RewardedVideoResult::Skipped});
    EXPECT_FALSE(Shows(AdService::PANEL_NAME));
    EXPECT_EQ(engine.GetTime().timeScale, 1.0f);
}

TEST_F(AdPanelTest, AnInterstitialCountsThreeSecondsAndPaysNothing) {
    ads->LoadInterstitial();
    // Set-up was done in SetUp, so this waits longer than the load alone needs.
    Loaded();
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    EXPECT_EQ(opened, 1);
    // SetUp had a video ready, so it is the open interstitial that makes it unavailable.
    EXPECT_FALSE(ads->IsRewardedVideoAvailable()) << "one panel at a time";
    Seconds(AdService::INTERSTITIAL_SECONDS - 0.5f);
    EXPECT_EQ(closed, 0);
    Seconds(0.6f);
    EXPECT_EQ(closed, 1);
    // An interstitial reports through the opened and closed callbacks and must not reach the one
    // that pays rewards.
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(Shows(AdService::PANEL_NAME));
}

TEST_F(AdPanelTest, TheBannerIsAStripAlongTheBottomThatTakesNoPress) {
    ads->LoadBanner();
    Loaded();
    ads->ShowBanner();
    Frames(1);
    ASSERT_TRUE(Shows(AdService::BANNER_NAME));
    // Screen y counts up from the bottom edge, so a min of {0, 0} is the lower left corner and max
    // gives the width and height directly.
    const auto rect = Overlay(AdService::BANNER_NAME)->GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_FLOAT_EQ(rect.min.y, 0.0f);
    EXPECT_FLOAT_EQ(rect.min.x, 0.0f);
    EXPECT_GT(rect.max.x, rect.max.y * 5.0f) << "a strip, as wide as the screen";
    auto* ui = engine.GetSystem<engine::UiSystem>();
    ASSERT_NE(ui, nullptr);
    // The strip is visible, yet a touch at its centre must still count as one for the game behind
    // it.
    EXPECT_FALSE(ui->IsPointerOverUi(rect.Center()));
}

} // namespace
