/*
 * Works out, for each mask a cell can have, a smallest set of boxes that covers exactly its set
 * sites, and hands out the stored answer. AllBoxes lists the boxes to choose from, the Splits
 * constructor runs a dynamic programme over the masks with them, and SplitCell reads the resulting
 * table. The table is built once, on the first call, and not changed afterwards, so a returned
 * reference stays good while the program runs.
 */
#include "engine/physics/detail/ClusterCells.h"

#include <array>

namespace engine::physics_detail {

namespace {

constexpr int SITES = 8;

int Site(int x, int y, int z) {
    return x + 2 * y + 4 * z;
}

// Every box that fits in a cell, largest first: the search below takes the first of equally good.
std::vector<CellBox> AllBoxes() {
    std::vector<CellBox> boxes;
    // The four sizes give 1, 6, 12 and 8 placements, 27 boxes in all.
    for (int count : {8, 4, 2, 1}) {
        for (int sx = 1; sx <= 2; ++sx) {
            for (int sy = 1; sy <= 2; ++sy) {
                for (int sz = 1; sz <= 2; ++sz) {
                    if (sx * sy * sz != count) {
                        continue;
                    }
                    for (int lx = 0; lx + sx <= 2; ++lx) {
                        for (int ly = 0; ly + sy <= 2; ++ly) {
                            for (int lz = 0; lz + sz <= 2; ++lz) {
                                CellBox box;
                                box.low[0] = static_cast<std::uint8_t>(lx);
                                box.low[1] = static_cast<std::uint8_t>(ly);
                                box.low[2] = static_cast<std::uint8_t>(lz);
                                box.size[0] = static_cast<std::uint8_t>(sx);
                                box.size[1] = static_cast<std::uint8_t>(sy);
                                box.size[2] = static_cast<std::uint8_t>(sz);
                                for (int x = lx; x < lx + sx; ++x) {
                                    for (int y = ly; y < ly + sy; ++y) {
                                        for (int z = lz; z < lz + sz; ++z) {
                                            box.sites =
                                                static_cast<std::uint8_t>(box.sites | (1 << Site(x, y, z)));
                                        }
                                    }
                                }
                                boxes.push_back(box);
                            }
                        }
                    }
                }
            }
        }
    }
    return boxes;
}

struct Splits {
    std::array<std::vector<CellBox>, 256> byMask;

    Splits() {
        const std::vector<CellBox> boxes = AllBoxes();
        // Fewest boxes per mask, smallest masks first: a box covering the lowest set site, then
        // the best split of what is left.
        std::array<int, 256> best{};
        std::array<int, 256> choice{};
        best[0] = 0;
        for (int mask = 1; mask < 256; ++mask) {
            int lowest = 0;
            while ((mask & (1 << lowest)) == 0) {
                ++lowest;
            }
            // One more than eight single sites need, so the first box that fits replaces it and
            // choice gets set.
            best[mask] = SITES + 1;
            for (int b = 0; b < static_cast<int>(boxes.size()); ++b) {
                const int sites = boxes[b].sites;
                // Some box must cover the lowest set site, so only those are tried, and none may
                // cover an unset site. What is left is then a smaller mask, already solved.
                if ((sites & (1 << lowest)) == 0 || (sites & mask) != sites) {
                    continue;
                }
                if (1 + best[mask ^ sites] < best[mask]) {
                    best[mask] = 1 + best[mask ^ sites];
                    choice[mask] = b;
                }
            }
        }
        for (int mask = 1; mask < 256; ++mask) {
            // Mask 7 takes the box over sites 0 and 2 (mask 5), which leaves 2, a single site: two
            // boxes.
            for (int left = mask; left != 0; left ^= boxes[choice[left]].sites) {
                byMask[mask].push_back(boxes[choice[left]]);
            }
        }
    }
};

} // namespace

const std::vector<CellBox>& SplitCell(std::uint8_t mask) {
    static const Splits splits;
    return splits.byMask[mask];
}

} // namespace engine::physics_detail
