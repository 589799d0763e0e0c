// Feeds arbitrary stored texts to the preferences record's reader: it may refuse a text with a
// RecordError, but never crash, and what it accepts must write back to a text it reads the same.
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
    } catch (const game::RecordError&) {
    }
    return 0;
}
