#include "utils/TilemapHelper.h"

namespace utils {

// The map keeps its tiles in walking order and every tile lies within its bounds, so walking the
// tiles visits the same cells as walking the bounds, without the empty ones.

TileAtCell TilemapHelper::FindTileByName(const engine::Tilemap& tilemap, std::string_view tileName) {
    for (const auto& [cell, tile] : tilemap.GetTiles()) {
        if (tile.name == tileName) {
            return {&tile, cell};
        }
    }
    return {};
}

std::vector<TileAtCell> TilemapHelper::FindTilesByName(const engine::Tilemap& tilemap,
                                                       std::string_view tileName) {
    std::vector<TileAtCell> found;
    for (const auto& [cell, tile] : tilemap.GetTiles()) {
        if (tile.name == tileName) {
            found.push_back({&tile, cell});
        }
    }
    return found;
}

} // namespace utils
