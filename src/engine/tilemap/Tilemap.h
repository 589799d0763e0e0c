#pragma once
// A grid of named tiles at integer cell positions, kept on a scene object. The cell bounds are the
// box of cells the map covers: they grow to take in every tile that is set and shrink only when
// asked (CompressBounds), so a tile is always inside them.

#include <cstddef>
#include <map>
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

// What a cell holds; designer data names tiles ("wall", "goal", ...).
struct Tile {
    std::string name;

    bool operator==(const Tile&) const = default;
};

// A box of cells: `min` inclusive, `size` cells along each axis (all 0 for an empty map).
struct CellBounds {
    glm::ivec3 min{0};
    glm::ivec3 size{0};

    [[nodiscard]] glm::ivec3 Max() const { return min + size; } // exclusive
    [[nodiscard]] bool Contains(const glm::ivec3& cell) const;
    bool operator==(const CellBounds&) const = default;
};

class Tilemap : public Component {
public:
    // Cells in walking order: by z, then y (rows from the bottom), then x (left to right).
    struct CellOrder {
        bool operator()(const glm::ivec3& a, const glm::ivec3& b) const {
            if (a.z != b.z) {
                return a.z < b.z;
            }
            if (a.y != b.y) {
                return a.y < b.y;
            }
            return a.x < b.x;
        }
    };
    using Tiles = std::map<glm::ivec3, Tile, CellOrder>;

    // Puts `tile` at `cell`, replacing what was there; the bounds grow to include the cell.
    void SetTile(const glm::ivec3& cell, Tile tile);
    // Empties `cell`; the bounds stay as they are.
    void ClearTile(const glm::ivec3& cell);
    void ClearAllTiles();

    // The tile at `cell`, or null for an empty cell. Valid until the cell changes.
    [[nodiscard]] const Tile* GetTile(const glm::ivec3& cell) const;
    [[nodiscard]] bool HasTile(const glm::ivec3& cell) const { return GetTile(cell) != nullptr; }
    [[nodiscard]] std::size_t GetTileCount() const { return _tiles.size(); }
    // Every tile with its cell, in walking order.
    [[nodiscard]] const Tiles& GetTiles() const { return _tiles; }

    [[nodiscard]] const CellBounds& GetCellBounds() const { return _bounds; }
    // Shrinks the bounds to the smallest box holding every tile.
    void CompressBounds();

private:
    Tiles _tiles;
    CellBounds _bounds;
};

} // namespace engine
