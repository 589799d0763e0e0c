#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/render/PieceOcclusion.h"

namespace {

using engine::PieceOcclusion;

struct Grid {
    std::set<std::tuple<int, int, int>> cells;
    void Fill(int x, int y, int z) { cells.insert({x, y, z}); }
    [[nodiscard]] PieceOcclusion::Packed Of(int x, int y, int z) const {
        return PieceOcclusion::FromGrid(
            [this](const glm::ivec3& c) {
                return cells.count({c.x, c.y, c.z}) > 0;
            },
            {x, y, z});
    }
};

constexpr int PLUS_X = 0;
constexpr int PLUS_Y = 2;
constexpr int MINUS_Z = 5;

TEST(PieceOcclusion, ALonePieceIsOpenOnEveryCornerButMarkedAsGridOccluded) {
    Grid grid;
    grid.Fill(0, 0, 0);
    const auto packed = grid.Of(0, 0, 0);
    EXPECT_NE(packed[1] & PieceOcclusion::PRESENT, 0u);
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(PieceOcclusion::Cavity(packed, face), 0) << face;
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(PieceOcclusion::Corner(packed, face, corner), 0) << face << "/" << corner;
        }
    }
}

TEST(PieceOcclusion, ASideFaceDarkensWhereItMeetsTheSlabBelowAndNotAtTheTop) {
    Grid grid;
    for (int x = -1; x <= 1; ++x) {
        for (int z = -1; z <= 1; ++z) {
            grid.Fill(x, 0, z);
        }
    }
    grid.Fill(0, 1, 0);
    const auto packed = grid.Of(0, 1, 0);
    // +x face, corners over y (bit 0) and z (bit 1): the lower corners touch the slab beside it
    // and the slab's corner cell.
    EXPECT_EQ(PieceOcclusion::Corner(packed, PLUS_X, 0), 2); // y-, z-
    EXPECT_EQ(PieceOcclusion::Corner(packed, PLUS_X, 2), 2); // y-, z+
    EXPECT_EQ(PieceOcclusion::Corner(packed, PLUS_X, 1), 0); // y+, z-
    EXPECT_EQ(PieceOcclusion::Corner(packed, PLUS_X, 3), 0);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(PieceOcclusion::Corner(packed, PLUS_Y, corner), 0) << "nothing above the top face";
    }
}

TEST(PieceOcclusion, TwoWallsMeetingAtACornerHideItAndAnOverhangShadesTheFaceBelow) {
    Grid grid;
    grid.Fill(0, 0, 0);
    grid.Fill(1, 1, 0); // beside the top face on +x
    grid.Fill(0, 1, 1); // and on +z
    grid.Fill(0, 3, 0); // two cells over it
    const auto packed = grid.Of(0, 0, 0);
    // Top face corners over x (bit 0) and z (bit 1): x+ z+ has both walls.
    EXPECT_EQ(PieceOcclusion::Corner(packed, PLUS_Y, 3), 3);
    EXPECT_EQ(PieceOcclusion::Corner(packed, PLUS_Y, 1), 1); // x+, z-: one wall
    EXPECT_EQ(PieceOcclusion::Corner(packed, PLUS_Y, 0), 0);
    EXPECT_EQ(PieceOcclusion::Cavity(packed, PLUS_Y), 2) << "a piece three cells up";
    EXPECT_EQ(PieceOcclusion::Cavity(packed, MINUS_Z), 0);
}

} // namespace
