// Feeds arbitrary stored texts to the preferences record's reader: it may refuse a text with a
// RecordError, but never crash, and what it accepts must write back to a text it reads the same;
// once brought into its ranges it stays there, also after a write and a read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/save/PreferencesData.h"
#include "game/save/RecordText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const game::PreferencesData read = game::PreferencesData::FromJson(text);
        if (!(game::PreferencesData::FromJson(read.ToJson()) == read)) {
            std::abort(); // the stored form lost or changed a value
        }
        game::PreferencesData clamped = read;
        (void)clamped.KeepInRanges();
        game::PreferencesData stored = game::PreferencesData::FromJson(clamped.ToJson());
        if (!clamped.KeepInRanges().empty() || !stored.KeepInRanges().empty() || !(stored == clamped) ||
            clamped.LevelIndex < 1 || clamped.Coins < 0 || clamped.Coins > game::PreferencesData::MAX_COINS) {
            std::abort(); // the range check left a value out of range
        }
    } catch (const game::RecordError&) {
    }
    return 0;
}
