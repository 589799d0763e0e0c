#pragma once
// The daily reward: the first start of the game on a new local calendar day offers coins, more on
// each of consecutive days through a cycle of as many days as the tuning lists amounts (a missed
// day starts the cycle again). The day is read from the system clock; a clock set back to a day
// already rewarded, or earlier, gives nothing, so no day pays twice. Not during the first plays,
// which are the tutorials. The coins are credited, and stored with the day, when it is offered.

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace game {

class IHyperCasualPreferencesManager;

struct DailyRewardOffer {
    std::int32_t day = 0;    // local calendar day, days since 1970-01-01
    std::int32_t streak = 0; // day of the cycle, 1 up
    std::int32_t coins = 0;
};

class DailyReward {
public:
    // The plays before the reward: the tutorials.
    static constexpr int TUTORIAL_PLAYS = 2;
    using Clock = std::function<std::time_t()>;

    // `coins`: the tuning's amount for each day of the cycle (empty: no reward). The clock
    // defaults to the system's.
    explicit DailyReward(std::vector<std::int32_t> coins, Clock clock = {});

    // The local calendar day of `time`, as days since 1970-01-01.
    [[nodiscard]] static std::int32_t LocalDay(std::time_t time);
    // What `today` offers after the last reward on `lastDay` at cycle day `lastStreak` (0, 0 for
    // none): nothing on that day or before it, the next cycle day on the day after it, the first
    // after a gap.
    [[nodiscard]] static std::optional<DailyRewardOffer> OfferFor(std::int32_t today, std::int32_t lastDay,
                                                                  std::int32_t lastStreak,
                                                                  const std::vector<std::int32_t>& coins);

    // At the run's first level start, when the tutorials are over: today's offer, credited and
    // stored with its day through `preferences` before it is returned. Later starts get nothing.
    std::optional<DailyRewardOffer> TakeOffer(IHyperCasualPreferencesManager& preferences);

private:
    std::vector<std::int32_t> _coins;
    Clock _clock;
    bool _checked = false;
};

} // namespace game
