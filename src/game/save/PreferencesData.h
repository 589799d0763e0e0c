#pragma once
// The player's switches and economy counters, stored as one JSON text under "PreferencesData".
// A default-built record holds the first-run values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PreferencesData {
    bool Music = true;
    bool Sound = true;
    bool Vibration = true;
    std::int32_t LevelIndex = 1; // 1-based number of the level to play next
    std::int32_t Coins = 300;
    bool IsFirstRun = true;
    bool IsShowRatePopup = false;
    std::int32_t PlayCount = 0;
    std::int32_t AdTimeIndex = 0;
    std::int32_t LevelFailCounter = 0;
    // The daily reward: the local calendar day (days since 1970-01-01) it was last offered, 0 for
    // never, and that offer's day of the cycle, 1 to 7.
    std::int32_t DailyRewardDay = 0;
    std::int32_t DailyRewardStreak = 0;

    // The stored form: the twelve keys in declaration order, no whitespace.
    [[nodiscard]] std::string ToJson() const;
    // Starts from the first-run record and overwrites every field whose key is present; unknown
    // keys are ignored. Throws RecordError when the text is not an object of this shape.
    [[nodiscard]] static PreferencesData FromJson(std::string_view text);

    // Ranges of the stored counters: wide enough for any play, narrow enough that the game's
    // own arithmetic (a level more, a failure more, a level's coins) cannot overflow them.
    static constexpr std::int32_t MAX_LEVEL_INDEX = 1000000;
    static constexpr std::int32_t MAX_COINS = 1000000000;
    static constexpr std::int32_t MAX_PLAY_COUNT = 1000000000;
    static constexpr std::int32_t MAX_COUNTER = 1000000; // the interval index and the fail counter
    // Clamps every field into its range (a level from 1, nothing negative); returns a note per
    // field it changed, naming it with the stored and the new value.
    [[nodiscard]] std::vector<std::string> KeepInRanges();

    bool operator==(const PreferencesData&) const = default;
};

} // namespace game
