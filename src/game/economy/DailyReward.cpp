/*
 * Turns the clock's time into a local day number, weighs it against the stored day and streak, and
 * credits what is due. TakeOffer joins the parts: LocalDay supplies today, OfferFor decides from
 * plain numbers without touching any state, and the preferences both give the last reward and
 * record the new one.
 */
#include "game/economy/DailyReward.h"

#include <chrono>
#include <utility>

#include "game/save/IHyperCasualPreferencesManager.h"

namespace game {

DailyReward::DailyReward(std::vector<std::int32_t> coins, Clock clock)
    : _coins(std::move(coins)), _clock(std::move(clock)) {
    // Calling an empty std::function throws, so a missing clock is replaced here, before TakeOffer
    // can call it.
    if (!_clock) {
        _clock = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    }
}

std::int32_t DailyReward::LocalDay(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    // std::tm counts years from 1900 and months from 0, hence the two offsets.
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    // The local date is counted as if it were a UTC one, so neighbouring dates differ by exactly 1
    // even when daylight saving makes a day 23 or 25 hours long.
    return static_cast<std::int32_t>(std::chrono::sys_days{date}.time_since_epoch().count());
}

std::optional<DailyRewardOffer> DailyReward::OfferFor(std::int32_t today, std::int32_t lastDay,
                                                      std::int32_t lastStreak,
                                                      const std::vector<std::int32_t>& coins) {
    if (coins.empty() || today <= lastDay) {
        return std::nullopt;
    }
    const auto cycle = static_cast<std::int32_t>(coins.size());
    const bool consecutive = lastDay > 0 && today == lastDay + 1 && lastStreak >= 1;
    // With 7 amounts, streak 3 becomes 4, and 7 becomes 7 % 7 + 1 = 1. The result stays within 1
    // to the cycle's length, so the index below is in range even if the list got shorter.
    const std::int32_t streak = consecutive ? lastStreak % cycle + 1 : 1;
    return DailyRewardOffer{today, streak, coins[static_cast<std::size_t>(streak - 1)]};
}

std::optional<DailyRewardOffer> DailyReward::TakeOffer(IHyperCasualPreferencesManager& preferences) {
    // The run's first level start decides: a start in the tutorials waits for another day.
    if (_checked) {
        return std::nullopt;
    }
    _checked = true;
    if (preferences.GetPlayCount() < TUTORIAL_PLAYS) {
        return std::nullopt;
    }
    const std::optional<DailyRewardOffer> offer = OfferFor(
        LocalDay(_clock()), preferences.GetDailyRewardDay(), preferences.GetDailyRewardStreak(), _coins);
    if (offer) {
        preferences.CreditDailyReward(offer->day, offer->streak, offer->coins);
    }
    return offer;
}

} // namespace game
