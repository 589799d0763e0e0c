/*
 * Sends rewarded-video and transaction events through the real analytics service into a log in a
 * test directory, then parses the lines to check their names and values. The video events come
 * from one table that is walked twice in the same order, first to send and then to compare, so the
 * nth line has to match the nth row.
 */
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/services/AnalyticsService.h"
#include "engine/services/EventLog.h"
#include "game/TestDataDir.h"
#include "game/managers/EventManager.h"

namespace {

using game::EventManager;

TEST(EventManagerTest, EachRewardedVideoEventIsACustomEventWithItsNameAndTheLevel) {
    using Send = void (*)(engine::AnalyticsService&, int);
    // Ties each sender to its constant and to the name written out in full. The literal is
    // repeated on purpose: if a constant changes, sender and constant would still agree, and only
    // the literal shows that the logged name is different.
    const struct {
        Send send;
        std::string_view constant;
        const char* name;
    } events[] = {
        {&EventManager::SendWeightStartEvent, EventManager::RewardedWeightStart, "rewarded_weight_start"},
        {&EventManager::SendWeightCompletedEvent, EventManager::RewardedWeightCompleted,
         "rewarded_weight_completed"},
        {&EventManager::SendSpeedStartEvent, EventManager::RewardedSpeedStart, "rewarded_speed_start"},
        {&EventManager::SendSpeedCompletedEvent, EventManager::RewardedSpeedCompleted,
         "rewarded_speed_completed"},
        {&EventManager::SendIncomeStartEvent, EventManager::RewardedIncomeStart, "rewarded_income_start"},
        {&EventManager::SendIncomeCompletedEvent, EventManager::RewardedIncomeCompleted,
         "rewarded_income_completed"},
        {&EventManager::SendExtraBallInGameStartEvent, EventManager::RewardedExtraBallInGameStart,
         "rewarded_extra_ball_ingame_start"},
        {&EventManager::SendExtraBallInGameCompletedEvent, EventManager::RewardedExtraBallInGameCompleted,
         "rewarded_extra_ball_ingame_completed"},
        {&EventManager::SendExtraBallEndGameStartEvent, EventManager::RewardedExtraBallEndGameStart,
         "rewarded_extra_ball_endgame_start"},
        {&EventManager::SendExtraBallEndGameCompletedEvent, EventManager::RewardedExtraBallEndGameCompleted,
         "rewarded_extra_ball_endgame_completed"},
        {&EventManager::SendFeverBallStartEvent, EventManager::RewardedFeverBallStart,
         "rewarded_fever_ball_start"},
        {&EventManager::SendFeverBallCompletedEvent, EventManager::RewardedFeverBallCompleted,
         "rewarded_fever_ball_completed"},
        {&EventManager::SendClaimBallEndGameStartEvent, EventManager::RewardedClaimBallEndGameStart,
         "rewarded_claim_ball_endgame_start"},
        {&EventManager::SendClaimBallEndGameCompletedEvent, EventManager::RewardedClaimBallEndGameCompleted,
         "rewarded_claim_ball_endgame_completed"},
        {&EventManager::SendClaimBallStoreStartEvent, EventManager::RewardedClaimBallStoreStart,
         "rewarded_claim_ball_store_start"},
        {&EventManager::SendClaimBallStoreCompletedEvent, EventManager::RewardedClaimBallStoreCompleted,
         "rewarded_claim_ball_store_completed"},
        {&EventManager::SendClaimBallLegendStartEvent, EventManager::RewardedClaimBallLegendStart,
         "rewarded_claim_ball_legend_start"},
        {&EventManager::SendClaimBallLegendCompletedEvent, EventManager::RewardedClaimBallLegendCompleted,
         "rewarded_claim_ball_legend_completed"},
        {&EventManager::SendExtraCoinSuccessStartEvent, EventManager::RewardedExtraCoinSuccessStart,
         "rewarded_extra_coin_success_start"},
        {&EventManager::SendExtraCoinSuccessCompletedEvent, EventManager::RewardedExtraCoinSuccessCompleted,
         "rewarded_extra_coin_success_completed"},
        {&EventManager::SendExtraCoinKeepTryingStartEvent, EventManager::RewardedExtraCoinKeepTryingStart,
         "rewarded_extra_coin_keeptrying_start"},
        {&EventManager::SendExtraCoinKeepTryingCompletedEvent,
         EventManager::RewardedExtraCoinKeepTryingCompleted, "rewarded_extra_coin_keeptrying_completed"},
    };
    // Eleven rewards with a start and a completed event each make 22. A row added or dropped
    // without changing this number stops the build; the count at the end of the test has to change
    // with it.
    static_assert(std::size(events) == 22);

    // Declared before the log that writes into it, so the log is destroyed first.
    testing_support::TestDataDir dir;
    engine::EventLog log(engine::EventLog::PathIn(dir.Path()));
    engine::AnalyticsService analytics(log);
    int level = 1;
    for (const auto& event : events) {
        EXPECT_EQ(event.constant, event.name);
        // Every row gets a level of its own, 1 to 22, so a lost or swapped line is noticed by its
        // level as well as by its name.
        event.send(analytics, level++);
    }
    // The log is still open here, so the test also relies on each event being in the file by the
    // time its send call returns.
    std::ifstream in(log.GetPath());
    std::set<std::string> seen;
    // Starts again at 1 so that the second pass expects the levels the first one sent.
    level = 1;
    for (const auto& event : events) {
        std::string line;
        // Has to be an assertion that stops the test: with too few lines, parsing the empty string
        // below would throw and hide which event is missing.
        ASSERT_TRUE(std::getline(in, line)) << event.name;
        const auto parsed = nlohmann::json::parse(line);
        EXPECT_EQ(parsed["service"], "analytics");
        EXPECT_EQ(parsed["event"], "custom");
        EXPECT_EQ(parsed["name"], event.name);
        EXPECT_EQ(parsed["level"], level++);
        seen.insert(event.name);
    }
    // A set drops repeats, so 22 entries mean that no two events share a name.
    EXPECT_EQ(seen.size(), 22u);
}

TEST(EventManagerTest, TransactionsCarryTypeAmountsAndSource) {
    testing_support::TestDataDir dir;
    engine::EventLog log(engine::EventLog::PathIn(dir.Path()));
    engine::AnalyticsService analytics(log);
    // Both amounts are above 4294967295, the largest 32-bit unsigned value, so narrowing on the
    // way to the log would change them. They differ by 1000, so swapping them shows too.
    EventManager::SendTransactionEvent(analytics, "common_ball_3", 6, 5000000000LL, 4999999000LL,
                                       EventManager::TransactionSourceShop);
    std::ifstream in(log.GetPath());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // Compares whole objects: a missing, extra or differently typed field fails, while the order
    // of the keys in the line does not matter.
    EXPECT_EQ(nlohmann::json::parse(line),
              nlohmann::json::parse(R"({"service":"analytics","event":"transaction",
        "level":6,"type":"common_ball_3","amount":5000000000,"finalAmount":4999999000,"source":"shop"})"));
}

} // namespace
