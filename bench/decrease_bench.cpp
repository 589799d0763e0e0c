// The authoring tool's thinning of a block set (`--decrease-pieces`): one solid cube block of
// N x N x N pieces, thinned once per iteration. The game refuses sets of more than
// BlockSetData::MAX_PIECES pieces, but authoring inputs may be larger before they are thinned.
#include <sstream>

#include <benchmark/benchmark.h>

#include "game/entities/blocks/BlockSetData.h"
#include "game/entities/blocks/BlockSetDecreasing.h"

namespace {

game::BlockSetData SolidCube(int side) {
    game::BlockSetData data;
    data.name = "Cube";
    data.pieceSize = 0.1f;
    data.themeMaterials = {glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), glm::vec4(0.2f, 0.3f, 0.4f, 1.0f)};
    game::BlockData block;
    block.name = "Cube";
    block.gridSize = glm::ivec3(side);
    block.materials.assign(game::BlockSetData::MATERIAL_TYPES, glm::vec4(0.8f, 0.7f, 0.6f, 1.0f));
    block.thresholds = {1, 2, 3, 4, 5};
    block.breakRateMultiplier = {0, 1, 2, 3, 4, 5};
    for (int y = 0; y < side; ++y) {
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                block.cells.emplace_back(x, y, z);
            }
        }
    }
    data.blocks.push_back(std::move(block));
    return data;
}

void BM_DecreasePieces(benchmark::State& state) {
    const game::BlockSetData data = SolidCube(static_cast<int>(state.range(0)));
    std::size_t kept = 0;
    for (auto _ : state) {
        std::ostringstream log;
        const game::BlockSetData thinned = game::DecreaseBlockSetPieces(data, log, 1);
        kept = thinned.blocks[0].cells.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["pieces"] = static_cast<double>(data.blocks[0].cells.size());
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_DecreasePieces)->Arg(16)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
