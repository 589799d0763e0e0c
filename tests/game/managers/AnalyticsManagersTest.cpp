/*
 * Sends level events to the group of analytics managers and checks what each service behind them
 * wrote to a shared event log. The fixture wires real services into a container, lets the
 * installer add the managers and then resolves them as one ordered list. App events get through
 * only after the main-thread queue has run once, and attribution sends a token only for the next
 * milestone in order, so both depend on what happened earlier in a test.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/MainThreadQueue.h"
#include "engine/di/Container.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AppEventsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/EventLog.h"
#include "game/TestDataDir.h"
#include "game/managers/AdjustManager.h"
#include "game/managers/AnalyticsManager.h"
#include "game/managers/AnalyticsManagerExtension.h"
#include "game/managers/AnalyticsManagerInstaller.h"
#include "game/managers/FacebookAnalyticsManager.h"

namespace {

using game::AnalyticsManagers;

// One distinct value per milestone, from level 10 to level 50, so a token in the log tells which
// milestone sent it.
game::AdjustSettings Tokens() {
    return {"tok010", "tok020", "tok030", "tok040", "tok050"};
}

// The project's part for analytics: the engine's three services and the tokens, then the installer.
class AnalyticsManagersTest : public ::testing::Test {
protected:
    // Services and tokens are bound before the installer's managers are initialised, and the list
    // is resolved last, so tests get managers that are ready for use. The app-events set-up is the
    // exception: it still waits in `mainThread` until a test calls RunPending.
    AnalyticsManagersTest() {
        container.Bind<engine::AnalyticsService>().FromInstance(analytics);
        container.Bind<engine::AttributionService>().FromInstance(attribution);
        container.Bind<engine::AppEventsService>().FromInstance(appEvents);
        container.Bind<game::AdjustSettings>().FromInstance(tokens);
        container.Install<game::AnalyticsManagerInstaller>();
        container.FinishInstall();
        container.Initialize();
        managers = container.ResolveAll<game::IHyperCasualAnalyticsManager>();
    }

    // All three services write to the same file, so tests pick out one service's lines here, in
    // the order they were written.
    std::vector<nlohmann::json> Lines(const std::string& service) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(log.GetPath());
        for (std::string line; std::getline(in, line);) {
            auto parsed = nlohmann::json::parse(line);
            if (parsed["service"] == service) {
                lines.push_back(parsed);
            }
        }
        return lines;
    }
    std::vector<std::string> Tracked() {
        std::vector<std::string> tokensSent;
        for (const auto& line : Lines("attribution")) {
            tokensSent.push_back(line["token"]);
        }
        return tokensSent;
    }
    std::vector<std::string> AppEventNames() {
        std::vector<std::string> names;
        for (const auto& line : Lines("app_events")) {
            // Lines of the same service with another event value, which are not sent app events,
            // are left out.
            if (line["event"] == "app_event") {
                names.push_back(line["name"]);
            }
        }
        return names;
    }

    // The order of these members matters. The log needs the directory, and the services need the
    // log and the queue; as members are destroyed in reverse, the container goes before the
    // services bound in it.
    testing_support::TestDataDir dir;
    engine::EventLog log{engine::EventLog::PathIn(dir.Path())};
    engine::MainThreadQueue mainThread;
    engine::AnalyticsService analytics{log};
    engine::AttributionService attribution{log};
    engine::AppEventsService appEvents{log, mainThread};
    game::AdjustSettings tokens = Tokens();
    engine::Container container;
    AnalyticsManagers managers;
};

TEST_F(AnalyticsManagersTest, TheGroupIsAnalyticsThenAttributionThenAppEvents) {
    // The size is asserted before indexing. The order is part of what is promised: other tests
    // here take attribution from index 1 and app events from index 2.
    ASSERT_EQ(managers.size(), 3u);
    EXPECT_NE(dynamic_cast<game::AnalyticsManager*>(managers[0]), nullptr);
    EXPECT_NE(dynamic_cast<game::AdjustManager*>(managers[1]), nullptr);
    EXPECT_NE(dynamic_cast<game::FacebookAnalyticsManager*>(managers[2]), nullptr);
    // Reachable through the interface only.
    EXPECT_EQ(container.TryResolve<game::AdjustManager>(), nullptr);
}

TEST_F(AnalyticsManagersTest, ALoadedLevelGoesToAnalyticsAndAppEventsButNotAttribution) {
    mainThread.RunPending(); // the app-events set-up completes on a later frame
    game::SendLevelLoadedEvent(managers, 7);
    const auto analyticsLines = Lines("analytics");
    ASSERT_EQ(analyticsLines.size(), 1u);
    EXPECT_EQ(analyticsLines[0]["event"], "level_started");
    EXPECT_EQ(analyticsLines[0]["level"], 7);
    EXPECT_EQ(AppEventNames(), std::vector<std::string>{"Load-Level-7"});
    EXPECT_TRUE(Tracked().empty());
}

TEST_F(AnalyticsManagersTest, LevelEventsCarryTheLevelNumberInTheirNames) {
    mainThread.RunPending();
    // Started, finished and failed get different levels, so a number that ends up in the wrong
    // event shows.
    game::SendLevelStartedEvent(managers, 3);
    game::SendLevelFinishedEvent(managers, 12);
    game::SendLevelFailedEvent(managers, 40);
    const std::vector<std::string> expected = {"Start-Level-3", "Finish-Level-12", "Fail-Level-40"};
    EXPECT_EQ(AppEventNames(), expected);
    const auto analyticsLines = Lines("analytics");
    ASSERT_EQ(analyticsLines.size(), 3u);
    // Analytics uses this same name for a loaded level; only the app events tell the two apart, as
    // Start-Level and Load-Level.
    EXPECT_EQ(analyticsLines[0]["event"], "level_started");
    EXPECT_EQ(analyticsLines[1]["event"], "level_completed");
    EXPECT_EQ(analyticsLines[1]["level"], 12);
    EXPECT_EQ(analyticsLines[2]["event"], "level_failed");
    // Only a loaded level can reach a milestone, even at 40.
    EXPECT_TRUE(Tracked().empty());
}

TEST_F(AnalyticsManagersTest, AppEventsBeforeTheSetUpReportsBackAreDroppedNotQueued) {
    auto* facebook = dynamic_cast<game::FacebookAnalyticsManager*>(managers[2]);
    EXPECT_FALSE(facebook->IsInitialized());
    // Sent while the set-up is still waiting in the queue. After RunPending only level 2 appears
    // among the app events, so level 1 was not kept for later.
    game::SendLevelLoadedEvent(managers, 1);
    mainThread.RunPending();
    EXPECT_TRUE(facebook->IsInitialized());
    game::SendLevelLoadedEvent(managers, 2);
    EXPECT_EQ(AppEventNames(), std::vector<std::string>{"Load-Level-2"});
    EXPECT_EQ(Lines("analytics").size(), 2u); // the analytics service had both
}

TEST_F(AnalyticsManagersTest, AttributionMilestonesGoOncePerRunAndOnlyInOrder) {
    // Only the next milestone in order counts. In {20, 10, 30, 20, 30} the first 20 is too early,
    // 10 sends tok010, 30 is too early, and then 20 and 30 send tok020 and tok030. Starting at 15
    // sends nothing, because level 10 is never loaded.
    const struct {
        std::vector<int> loaded;
        std::vector<std::string> sent;
    } runs[] = {
        {{10, 20, 30, 40, 50}, {"tok010", "tok020", "tok030", "tok040", "tok050"}},
        {{10, 10, 11, 20, 20}, {"tok010", "tok020"}},
        {{15, 20, 30, 40, 50}, {}},
        {{20, 10, 30, 20, 30}, {"tok010", "tok020", "tok030"}},
        {{10, 20, 40, 30, 50, 40, 50, 60}, {"tok010", "tok020", "tok030", "tok040", "tok050"}},
        {{1, 9, 11, 0, -10}, {}},
    };
    for (const auto& run : runs) {
        // Each run starts afresh: the state is not stored.
        testing_support::TestDataDir runDir;
        engine::EventLog runLog(engine::EventLog::PathIn(runDir.Path()));
        engine::AttributionService runAttribution(runLog);
        engine::Container runContainer;
        runContainer.Bind<engine::AttributionService>().FromInstance(runAttribution);
        runContainer.Bind<game::AdjustSettings>().FromInstance(tokens);
        // Built directly from a container that holds just its two dependencies, so each run has a
        // manager in its first state and a log of its own.
        auto& adjust = runContainer.Instantiate<game::AdjustManager>();
        for (int level : run.loaded) {
            adjust.SendLevelLoadedEvent(level);
            adjust.SendLevelFinishedEvent(level);
            adjust.SendLevelFailedEvent(level);
            adjust.SendLevelStartedEvent(level);
        }
        std::vector<std::string> sent;
        std::ifstream in(runLog.GetPath());
        // No filter by service is needed, as only the attribution service writes to this log.
        for (std::string line; std::getline(in, line);) {
            sent.push_back(nlohmann::json::parse(line)["token"]);
        }
        EXPECT_EQ(sent, run.sent) << ::testing::PrintToString(run.loaded);
    }
}

TEST_F(AnalyticsManagersTest, TheAdjustStateOnlyMovesForward) {
    auto* adjust = dynamic_cast<game::AdjustManager*>(managers[1]);
    EXPECT_EQ(adjust->GetState(), game::AdjustState::START);
    game::SendLevelLoadedEvent(managers, 10);
    EXPECT_EQ(adjust->GetState(), game::AdjustState::FIRST_SEND);
    // Loading level 10 again neither repeats the send nor moves the state; only level 20 takes it
    // further.
    game::SendLevelLoadedEvent(managers, 10);
    EXPECT_EQ(adjust->GetState(), game::AdjustState::FIRST_SEND);
    for (int level : {20, 30, 40, 50}) {
        game::SendLevelLoadedEvent(managers, level);
    }
    EXPECT_EQ(adjust->GetState(), game::AdjustState::FIFTH_SEND);
    // Fixes the enumerator's number as well: after five sends the state is 5.
    EXPECT_EQ(static_cast<int>(adjust->GetState()), 5);
}

} // namespace
