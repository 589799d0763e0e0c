#pragma once
// Finds tiles of a tilemap by name.

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tilemap/Tilemap.h"

namespace utils {

// A tile and its cell; `tile` is null (at cell 0, 0, 0) when nothing was found.
struct TileAtCell {
    const engine::Tile* tile = nullptr;
    glm::ivec3 position{0};
};

struct TilemapHelper {
    TilemapHelper() = delete;

    // The first tile named `tileName`, walking the cells within the map's bounds by z, then y,
    // then x.
    [[nodiscard]] static TileAtCell FindTileByName(const engine::Tilemap& tilemap, std::string_view tileName);
    // Every tile named `tileName`, in the same order.
    [[nodiscard]] static std::vector<TileAtCell> FindTilesByName(const engine::Tilemap& tilemap,
                                                                 std::string_view tileName);
};

} // namespace utils
