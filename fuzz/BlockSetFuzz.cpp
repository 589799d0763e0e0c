// Feeds arbitrary files to the block-set reader: it may refuse one with a runtime_error naming the
// file, but never crash; a set it accepts writes back (as the authoring tool saves it) to a file
// it accepts again with the same pieces, and thins to a set it accepts too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/JsonReading.h"
#include "game/entities/blocks/BlockSetData.h"
#include "game/entities/blocks/BlockSetDecreasing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::BlockSetData set;
    try {
        set = game::BlockSetData::FromJson(engine::ParseJsonDocument(text, "fuzz.json"), "fuzz.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    const game::BlockSetData again = game::BlockSetData::FromJson(
        engine::ParseJsonDocument(set.ToJson().dump(), "written.json"), "written.json");
    if (again.blocks.size() != set.blocks.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < set.blocks.size(); ++i) {
        if (again.blocks[i].cells.size() != set.blocks[i].cells.size()) {
            std::abort(); // writing the set back lost or added pieces
        }
    }
    // The authoring tool's thinning of a set the game reads gives a set the game reads.
    std::ostringstream log;
    const game::BlockSetData thinned = game::DecreaseBlockSetPieces(set, log, 1);
    (void)game::BlockSetData::FromJson(engine::ParseJsonDocument(thinned.ToJson().dump(), "thinned.json"),
                                       "thinned.json");
    return 0;
}
