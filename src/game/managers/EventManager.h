/*
 * Gathers the analytics vocabulary for rewarded videos and coin movements in one place: text
 * constants that name the events, and static calls that report them. Each video placement has a
 * start name and a completed name, with one call for each, so a feature reports twice around a
 * video. Coin movements share a single call instead, told apart by the type and source texts
 * passed in. The class keeps no record of what was sent, so nothing here ties a completed event to
 * an earlier start; that order is the caller's to keep.
 */
#pragma once
// The rewarded-video events and the coin transactions, sent to the analytics service. A stateless
// helper: each send takes the service and the level number (the stored level index at the time).

#include <cstdint>
#include <string_view>

namespace engine {
// A forward declaration is enough because the service is only passed by reference here; a source
// file that calls a member of it has to include the full definition.
class AnalyticsService;
}

namespace game {

class EventManager {
public:
    // Deleted because the class holds only static members: calls are written as
    // EventManager::SendWeightStartEvent(...), and an attempt to create an object fails to
    // compile.
    EventManager() = delete;

    // These views point at string literals, so they stay valid for the whole run and may be kept
    // without copying. The names pair up by suffix, "_start" and "_completed", and neither suffix
    // covers a video that failed or was skipped.
    static constexpr std::string_view RewardedWeightStart = "rewarded_weight_start";
    static constexpr std::string_view RewardedWeightCompleted = "rewarded_weight_completed";
    static constexpr std::string_view RewardedSpeedStart = "rewarded_speed_start";
    static constexpr std::string_view RewardedSpeedCompleted = "rewarded_speed_completed";
    static constexpr std::string_view RewardedIncomeStart = "rewarded_income_start";
    static constexpr std::string_view RewardedIncomeCompleted = "rewarded_income_completed";
    // The extra ball has separate names for the offer during play and the one at the end of a
    // level, so the two placements can be counted apart.
    static constexpr std::string_view RewardedExtraBallInGameStart = "rewarded_extra_ball_ingame_start";
    static constexpr std::string_view RewardedExtraBallInGameCompleted =
        "rewarded_extra_ball_ingame_completed";
    static constexpr std::string_view RewardedExtraBallEndGameStart = "rewarded_extra_ball_endgame_start";
    static constexpr std::string_view RewardedExtraBallEndGameCompleted =
        "rewarded_extra_ball_endgame_completed";
    static constexpr std::string_view RewardedFeverBallStart = "rewarded_fever_ball_start";
    static constexpr std::string_view RewardedFeverBallCompleted = "rewarded_fever_ball_completed";
    // Claiming a ball is split by place in the same way: end of level, store and legend each have
    // their own pair.
    static constexpr std::string_view RewardedClaimBallEndGameStart = "rewarded_claim_ball_endgame_start";
    static constexpr std::string_view RewardedClaimBallEndGameCompleted =
        "rewarded_claim_ball_endgame_completed";
    static constexpr std::string_view RewardedClaimBallStoreStart = "rewarded_claim_ball_store_start";
    static constexpr std::string_view RewardedClaimBallStoreCompleted = "rewarded_claim_ball_store_completed";
    static constexpr std::string_view RewardedClaimBallLegendStart = "rewarded_claim_ball_legend_start";
    static constexpr std::string_view RewardedClaimBallLegendCompleted =
        "rewarded_claim_ball_legend_completed";
    static constexpr std::string_view RewardedExtraCoinSuccessStart = "rewarded_extra_coin_success_start";
    static constexpr std::string_view RewardedExtraCoinSuccessCompleted =
        "rewarded_extra_coin_success_completed";
    static constexpr std::string_view RewardedExtraCoinKeepTryingStart =
        "rewarded_extra_coin_keeptrying_start";
    static constexpr std::string_view RewardedExtraCoinKeepTryingCompleted =
        "rewarded_extra_coin_keeptrying_completed";

    // Transaction sources: the upgrade market and the shop.
    static constexpr std::string_view TransactionSourceGame = "game";
    // Source and type are both plain text views in SendTransactionEvent, and the two balances are
    // both 64-bit integers, so swapped arguments still compile. Spending 50 coins from a balance
    // of 200 is passed as amount 200 and finalAmount 150, not as 50.
    static constexpr std::string_view TransactionSourceShop = "shop";

    // All the video calls share this signature, so the compiler cannot notice a start call used
    // where the completed one belongs; check the name against the moment it is sent. The service
    // is taken by reference, so a caller holding a pointer must rule out null first.
    static void SendWeightStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendWeightCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendSpeedStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendSpeedCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendIncomeStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendIncomeCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendExtraBallInGameStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendExtraBallInGameCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendExtraBallEndGameStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendExtraBallEndGameCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendFeverBallStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendFeverBallCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendClaimBallEndGameStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendClaimBallEndGameCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendClaimBallStoreStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendClaimBallStoreCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendClaimBallLegendStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendClaimBallLegendCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendExtraCoinSuccessStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendExtraCoinSuccessCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendExtraCoinKeepTryingStartEvent(engine::AnalyticsService& analytics, int levelIndex);
    static void SendExtraCoinKeepTryingCompletedEvent(engine::AnalyticsService& analytics, int levelIndex);

    // A coin transaction: `amount` and `finalAmount` are the balance before and after, as the
    // sender defines them (type "weight_button_tapped", "common_ball_3", ...).
    static void SendTransactionEvent(engine::AnalyticsService& analytics, std::string_view type,
                                     int levelIndex, std::int64_t amount, std::int64_t finalAmount,
                                     std::string_view source);
};

} // namespace game
