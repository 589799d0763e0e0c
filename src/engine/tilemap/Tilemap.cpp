/*
 * Stores tiles in an ordered map beside a box that SetTile widens. Clearing tiles leaves the box
 * alone, so it can be larger than needed until CompressBounds recomputes it.
 */
#include "engine/tilemap/Tilemap.h"

#include <utility>

#include <glm/common.hpp>

namespace engine {

bool CellBounds::Contains(const glm::ivec3& cell) const {
    const glm::ivec3 max = Max();
    return cell.x >= min.x && cell.y >= min.y && cell.z >= min.z && cell.x < max.x && cell.y < max.y &&
           cell.z < max.z;
}

void Tilemap::SetTile(const glm::ivec3& cell, Tile tile) {
    _tiles.insert_or_assign(cell, std::move(tile));
    // The first tile replaces the empty box; merging would stretch it to the origin.
    if (_bounds.size == glm::ivec3(0)) {
        _bounds = {cell, glm::ivec3(1)};
    } else if (!_bounds.Contains(cell)) {
        const glm::ivec3 min = glm::min(_bounds.min, cell);
        // Max is exclusive, hence cell + 1.
        const glm::ivec3 max = glm::max(_bounds.Max(), cell + 1);
        _bounds = {min, max - min};
    }
}

void Tilemap::ClearTile(const glm::ivec3& cell) {
    _tiles.erase(cell);
}

void Tilemap::ClearAllTiles() {
    _tiles.clear();
}

const Tile* Tilemap::GetTile(const glm::ivec3& cell) const {
    const auto it = _tiles.find(cell);
    return it != _tiles.end() ? &it->second : nullptr;
}

void Tilemap::CompressBounds() {
    if (_tiles.empty()) {
        _bounds = {};
        return;
    }
    glm::ivec3 min = _tiles.begin()->first;
    glm::ivec3 max = min;
    for (const auto& [cell, tile] : _tiles) {
        min = glm::min(min, cell);
        max = glm::max(max, cell);
    }
    // Here max is the last occupied cell: x from 2 to 4 gives size 3.
    _bounds = {min, max - min + 1};
}

} // namespace engine
