#pragma once
// How the freed pieces of one aligned cell of 2x2x2 piece sites are grouped into boxes that move as
// one body. Internal to the physics; pure, so that it is tested alone.
//
// A cell's sites are numbered x + 2y + 4z (x, y, z each 0 or 1); a mask has bit i set when site i
// holds a freed piece. The split is the fewest boxes that cover exactly the set sites, each a full
// box of 2x2x2, 2x2x1 (any orientation), 2x1x1 (any axis) or a single site.

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

struct CellBox {
    std::uint8_t sites = 0; // the mask of the sites it covers
    std::uint8_t low[3]{};  // its lowest site, per axis (0 or 1)
    std::uint8_t size[3]{}; // its extent in sites, per axis (1 or 2)
    [[nodiscard]] int Count() const { return size[0] * size[1] * size[2]; }
};

// The split of `mask`; empty for 0. The same reference for every call with the same mask.
[[nodiscard]] const std::vector<CellBox>& SplitCell(std::uint8_t mask);

} // namespace engine::physics_detail
