#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/MainThreadQueue.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AppEventsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/EventLog.h"
#include "game/TestDataDir.h"

namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

class EventLogTest : public ::testing::Test {
protected:
    testing_support::TestDataDir dir;
    std::filesystem::path file = engine::EventLog::PathIn(dir.Path());
};

TEST_F(EventLogTest, EachEventIsOneJsonLineNamingServiceEventAndFields) {
    {
        engine::EventLog log(file);
        engine::AnalyticsService analytics(log);
        engine::AttributionService attribution(log);
        analytics.LevelStarted(7);
        analytics.LevelCompleted(7);
        analytics.LevelFailed(8);
        analytics.CustomEvent("rewarded_weight_start", 8);
        analytics.Transaction("weight_button_tapped", 8, 300, 250, "game");
        attribution.TrackEvent({"abc123"});
    }
    EXPECT_EQ(file.filename(), "events.jsonl");
    std::ifstream raw(file);
    std::string firstLine;
    std::getline(raw, firstLine);
    EXPECT_EQ(firstLine, R"({"service":"analytics","event":"level_started","level":7})"); // service first
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"service":"analytics","event":"level_started","level":7})"));
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(lines[2]["event"], "level_failed");
    EXPECT_EQ(lines[2]["level"], 8);
    EXPECT_EQ(lines[3],
              nlohmann::json::parse(
                  R"({"service":"analytics","event":"custom","level":8,"name":"rewarded_weight_start"})"));
    EXPECT_EQ(lines[4], nlohmann::json::parse(R"({"service":"analytics","event":"transaction","level":8,
        "type":"weight_button_tapped","amount":300,"finalAmount":250,"source":"game"})"));
    EXPECT_EQ(lines[5],
              nlohmann::json::parse(R"({"service":"attribution","event":"track","token":"abc123"})"));
}

TEST_F(EventLogTest, ARunAppendsToTheEventsOfEarlierRunsAndEachLineIsOnDiskAtOnce) {
    {
        engine::EventLog first(file);
        engine::AnalyticsService(first).LevelStarted(1);
    }
    engine::EventLog second(file);
    engine::AnalyticsService(second).LevelStarted(2);
    const auto lines = ReadLines(file); // read while the log is still open
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["level"], 2);
}

TEST_F(EventLogTest, AnEmptyPathKeepsNothingAndAnUnwritablePathDropsEventsWithOneMessage) {
    engine::EventLog none{std::filesystem::path()};
    engine::AnalyticsService(none).LevelStarted(1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    std::ofstream(dir.Path() / "blocker") << "a file where a folder should be";
    ::testing::internal::CaptureStderr();
    engine::EventLog blocked(dir.Path() / "blocker" / "events.jsonl");
    engine::AnalyticsService(blocked).LevelStarted(1);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST_F(EventLogTest, AppEventsAreDroppedUntilTheSetUpCompletesOnALaterFrame) {
    engine::EventLog log(file);
    engine::MainThreadQueue mainThread;
    engine::AppEventsService appEvents(log, mainThread);
    appEvents.LogAppEvent("too-early");
    int completions = 0;
    appEvents.Init([&] { ++completions; });
    EXPECT_FALSE(appEvents.IsInitialized());
    appEvents.LogAppEvent("still-early");
    mainThread.RunPending();
    EXPECT_TRUE(appEvents.IsInitialized());
    EXPECT_EQ(completions, 1);
    appEvents.LogAppEvent("Load-Level-3");
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"service":"app_events","event":"init"})"));
    EXPECT_EQ(lines[1],
              nlohmann::json::parse(R"({"service":"app_events","event":"app_event","name":"Load-Level-3"})"));
}

TEST_F(EventLogTest, ASetUpThatCompletesAfterTheServiceIsGoneDoesNothing) {
    engine::EventLog log(file);
    engine::MainThreadQueue mainThread;
    bool called = false;
    {
        engine::AppEventsService appEvents(log, mainThread);
        appEvents.Init([&] { called = true; });
    }
    mainThread.RunPending();
    EXPECT_FALSE(called);
}

} // namespace
