// Feeds arbitrary bytes to the .vox reader: it may refuse them with a runtime_error naming the
// file, but never crash; a file it accepts imports to a block set (or is refused as one), and a
// set it imports is one the game reads back with the same pieces and shades.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/entities/blocks/BlockSetData.h"
#include "game/entities/blocks/VoxFile.h"
#include "game/entities/blocks/VoxImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    game::VoxScene scene;
    try {
        scene = game::ReadVoxFile(bytes, "fuzz.vox", 20000);
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const game::VoxImportOptions::Blocks blocks :
         {game::VoxImportOptions::Blocks::Model, game::VoxImportOptions::Blocks::PaletteRow}) {
        game::VoxImportOptions options;
        options.blocks = blocks;
        game::BlockSetData set;
        try {
            set = game::BlockSetFromVox(scene, "Fuzz", options, "fuzz.vox");
        } catch (const std::runtime_error&) {
            continue;
        }
        const game::BlockSetData again = game::BlockSetData::FromJson(set.ToJson(), "imported.json");
        if (again.blocks.size() != set.blocks.size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < set.blocks.size(); ++i) {
            if (again.blocks[i].cells != set.blocks[i].cells ||
                again.blocks[i].cellShades != set.blocks[i].cellShades) {
                std::abort(); // the written set lost, moved or repainted pieces
            }
        }
    }
    return 0;
}
