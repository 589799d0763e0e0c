// Feeds arbitrary stored texts to the progress record's reader: a refused text throws RecordError
// and leaves the record as it was; an accepted one writes back to a text that reads the same, and
// once brought into its ranges it stays there: a second check changes nothing, also after a write
// and a read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/save/FallObjectInitialState.h"
#include "game/save/RecordText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::FallObjectInitialState state;
    const std::string before = state.ToJson();
    try {
        state.ReadJson(text);
    } catch (const game::RecordError&) {
        if (state.ToJson() != before) {
            std::abort(); // a refused text changed the record
        }
        return 0;
    }
    const std::string written = state.ToJson();
    game::FallObjectInitialState again;
    again.ReadJson(written);
    if (again.ToJson() != written) {
        std::abort(); // the stored form does not read back to itself
    }
    (void)state.KeepInRanges();
    const std::string clamped = state.ToJson();
    game::FallObjectInitialState stored;
    stored.ReadJson(clamped);
    if (!state.KeepInRanges().empty() || !stored.KeepInRanges().empty() || stored.ToJson() != clamped) {
        std::abort(); // the range check left a value out of range, or one the stored form moves out
    }
    if (state.ballCount < 1 || state.ballCount > game::FallObjectInitialState::MAX_BALL_COUNT ||
        !(state.currentIncomeMultiplier >= 1.0f) || !(state.progressNewFallObjectSkin <= 1.0f) ||
        state.hasProductSaveDataList.size() > game::FallObjectInitialState::MAX_LIST) {
        std::abort();
    }
    return 0;
}
