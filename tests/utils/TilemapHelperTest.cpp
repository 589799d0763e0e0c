/*
 * Checks the search for tiles by name and the way a tilemap tracks its bounds. Searches return
 * cells in a fixed order that does not depend on when the tiles were placed. Bounds are a lowest
 * cell and a size; they grow as tiles are set, but clearing tiles leaves them as they are until
 * CompressBounds is called.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "utils/TilemapHelper.h"

namespace {

using utils::TilemapHelper;

TEST(TilemapHelperTest, FindsTilesInCellOrder) {
    engine::Engine engine;
    auto& tilemap = engine.CreateObject("grid").AddComponent<engine::Tilemap>();
    // Placed out of order on purpose, with a "wall" among them that the search must leave out.
    tilemap.SetTile({3, 1, 0}, {"goal"});
    tilemap.SetTile({-2, 1, 0}, {"goal"});
    tilemap.SetTile({0, -4, 0}, {"goal"});
    tilemap.SetTile({1, 1, 0}, {"wall"});
    tilemap.SetTile({0, 0, -1}, {"goal"});

    const utils::TileAtCell first = TilemapHelper::FindTileByName(tilemap, "goal");
    ASSERT_NE(first.tile, nullptr);
    EXPECT_EQ(first.tile->name, "goal");
    EXPECT_EQ(first.position, glm::ivec3(0, 0, -1));

    std::vector<glm::ivec3> cells;
    for (const utils::TileAtCell& found : TilemapHelper::FindTilesByName(tilemap, "goal")) {
        // The pointers are compared, so the result must refer to the tilemap's own tile and not to
        // a copy.
        EXPECT_EQ(found.tile, tilemap.GetTile(found.position));
        cells.push_back(found.position);
    }
    // Sorted by z, then y, then x: the cell at z = -1 leads, y = -4 follows, and the two at y = 1
    // go by x.
    const std::vector<glm::ivec3> expected{{0, 0, -1}, {0, -4, 0}, {-2, 1, 0}, {3, 1, 0}};
    EXPECT_EQ(cells, expected);

    // Names are case-sensitive. A miss gives cell (0, 0, 0), which is also a valid cell, so
    // callers must test the tile pointer and not the position.
    const utils::TileAtCell none = TilemapHelper::FindTileByName(tilemap, "Goal");
    EXPECT_EQ(none.tile, nullptr);
    EXPECT_EQ(none.position, glm::ivec3(0));
    EXPECT_TRUE(TilemapHelper::FindTilesByName(tilemap, "Goal").empty());
}

TEST(TilemapTest, BoundsGrowWithTilesAndShrinkOnlyWhenCompressed) {
    engine::Engine engine;
    auto& tilemap = engine.CreateObject("grid").AddComponent<engine::Tilemap>();
    EXPECT_EQ(tilemap.GetCellBounds(), engine::CellBounds{});

    tilemap.SetTile({2, 3, 0}, {"a"});
    EXPECT_EQ(tilemap.GetCellBounds(), (engine::CellBounds{{2, 3, 0}, {1, 1, 1}}));
    tilemap.SetTile({-1, 5, 0}, {"b"});
    // x now runs from -1 to 2, four cells, and y from 3 to 5, three cells, though only two of the
    // cells hold a tile.
    EXPECT_EQ(tilemap.GetCellBounds(), (engine::CellBounds{{-1, 3, 0}, {4, 3, 1}}));
    tilemap.SetTile({-1, 5, 0}, {"c"}); // replaces
    EXPECT_EQ(tilemap.GetTile({-1, 5, 0})->name, "c");
    EXPECT_EQ(tilemap.GetTileCount(), 2u);

    tilemap.ClearTile({-1, 5, 0});
    EXPECT_FALSE(tilemap.HasTile({-1, 5, 0}));
    // The cleared tile was the one at the far corner, yet the size stays the same until the next
    // call.
    EXPECT_EQ(tilemap.GetCellBounds().size, glm::ivec3(4, 3, 1));
    tilemap.CompressBounds();
    EXPECT_EQ(tilemap.GetCellBounds(), (engine::CellBounds{{2, 3, 0}, {1, 1, 1}}));

    tilemap.ClearAllTiles();
    tilemap.CompressBounds();
    EXPECT_EQ(tilemap.GetCellBounds(), engine::CellBounds{});
    // After emptying, a new tile starts fresh bounds rather than stretching from the origin.
    tilemap.SetTile({9, 9, 9}, {"d"});
    // Had the empty map kept the origin in its bounds, the size here would be 10 on each axis.
    EXPECT_EQ(tilemap.GetCellBounds(), (engine::CellBounds{{9, 9, 9}, {1, 1, 1}}));
}

} // namespace
