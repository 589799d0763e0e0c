#pragma once
// The player's switches and economy counters, stored as one JSON text under "PreferencesData".
// A default-built record holds the first-run values.

#include <cstdint>
#include <string>
#include <string_view>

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

    // The stored form: the ten keys in declaration order, no whitespace.
    [[nodiscard]] std::string ToJson() const;
    // Starts from the first-run record and overwrites every field whose key is present; unknown
    // keys are ignored. Throws RecordError when the text is not an object of this shape.
    [[nodiscard]] static PreferencesData FromJson(std::string_view text);

    bool operator==(const PreferencesData&) const = default;
};

} // namespace game
