/*
 * Gives each rewarded offer a pair of analytics events, one for its start and one for its
 * completion, and adds one event for currency transactions. The functions keep no state: each
 * passes its arguments to the service it is given, under a fixed event name for the offers.
 * Pairing is up to the caller, since nothing here checks that a completion follows a start.
 */
#include "game/managers/EventManager.h"

#include "engine/services/AnalyticsService.h"

namespace game {

// The level index goes out unchanged, here and in the functions below, so callers must agree on
// whether they count from 0 or 1.
void EventManager::SendWeightStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedWeightStart, levelIndex);
}
// Can be sent without a start before it, and repeated calls send repeated events.
void EventManager::SendWeightCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedWeightCompleted, levelIndex);
}
void EventManager::SendSpeedStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedSpeedStart, levelIndex);
}
void EventManager::SendSpeedCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedSpeedCompleted, levelIndex);
}
void EventManager::SendIncomeStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedIncomeStart, levelIndex);
}
void EventManager::SendIncomeCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedIncomeCompleted, levelIndex);
}
// The extra ball has separate names for in-game and end-game offers, so the two can be told apart
// in the reports.
void EventManager::SendExtraBallInGameStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedExtraBallInGameStart, levelIndex);
}
void EventManager::SendExtraBallInGameCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedExtraBallInGameCompleted, levelIndex);
}
void EventManager::SendExtraBallEndGameStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedExtraBallEndGameStart, levelIndex);
}
void EventManager::SendExtraBallEndGameCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedExtraBallEndGameCompleted, levelIndex);
}
void EventManager::SendFeverBallStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedFeverBallStart, levelIndex);
}
void EventManager::SendFeverBallCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedFeverBallCompleted, levelIndex);
}
// The claim-ball offers use three pairs, for end game, store and legend; the caller picks the
// function that fits the place, as no argument tells them apart.
void EventManager::SendClaimBallEndGameStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedClaimBallEndGameStart, levelIndex);
}
void EventManager::SendClaimBallEndGameCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedClaimBallEndGameCompleted, levelIndex);
}
void EventManager::SendClaimBallStoreStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedClaimBallStoreStart, levelIndex);
}
void EventManager::SendClaimBallStoreCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedClaimBallStoreCompleted, levelIndex);
}
void EventManager::SendClaimBallLegendStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedClaimBallLegendStart, levelIndex);
}
void EventManager::SendClaimBallLegendCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedClaimBallLegendCompleted, levelIndex);
}
// The extra-coin offer is split by outcome: this pair is for success, the next for keep-trying.
void EventManager::SendExtraCoinSuccessStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedExtraCoinSuccessStart, levelIndex);
}
void EventManager::SendExtraCoinSuccessCompletedEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedExtraCoinSuccessCompleted, levelIndex);
}
void EventManager::SendExtraCoinKeepTryingStartEvent(engine::AnalyticsService& analytics, int levelIndex) {
    analytics.CustomEvent(RewardedExtraCoinKeepTryingStart, levelIndex);
}
void EventManager::SendExtraCoinKeepTryingCompletedEvent(engine::AnalyticsService& analytics,
                                                         int levelIndex) {
    analytics.CustomEvent(RewardedExtraCoinKeepTryingCompleted, levelIndex);
}

// The argument order needs care, because the compiler will not catch a swap of type with source or
// of amount with finalAmount: each pair shares a type. The two amounts are passed on as given,
// with no check that they agree. The text views are not copied here, so their characters must stay
// valid during the call.
void EventManager::SendTransactionEvent(engine::AnalyticsService& analytics, std::string_view type,
                                        int levelIndex, std::int64_t amount, std::int64_t finalAmount,
                                        std::string_view source) {
    analytics.Transaction(type, levelIndex, amount, finalAmount, source);
}

} // namespace game
