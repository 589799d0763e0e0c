// Scene reloads: the game loads its scene anew for every level, so a reload must take a few
// milliseconds and must not grow memory from one load to the next.
//
//   BM_SandboxReload/N   unload the sandbox with a block of N pieces and build it again (one frame)
//   BM_SandboxReloadWithoutPhysics/N   the same with no physics system, to tell the scene's own
//                        share of a reload from the physics system's
//   BM_SandboxFrame/N    one headless frame of the loaded sandbox, nothing moving
//   BM_FindPhysicsWorld  one look-up of the physics system by type, as every rigid body and
//                        collider makes when it is enabled
//   BM_GameSceneReload/L one reload of "Game" playing table entry L (dispose the scene, build it,
//                        set the level up); registered for the entries nearest 300, 1,500 and
//                        5,000 pieces, whose piece count is the "pieces" counter

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "GameBenchEngine.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/scene/Scene.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/flow/GameScene.h"
#include "game/flow/LevelLoaderSystem.h"
#include "game/project/Project.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/scenes/TestScene.h"

namespace {

std::unique_ptr<engine::Engine> MakeEngine(int pieces, bool physics = true) {
    auto engine = std::make_unique<engine::Engine>();
    engine::AddPlatformSystems(*engine);
    if (physics) {
        engine->AddSystem(engine::PhysicsWorld::FromAssets(*engine));
    }
    game::TestSceneSettings settings;
    settings.pieces = pieces;
    engine->RegisterScene("Test", game::MakeTestSceneBuilder(settings));
    engine->LoadScene("Test");
    engine->RunFrame(0.0f);
    return engine;
}

void BM_SandboxReload(benchmark::State& state) {
    auto engine = MakeEngine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine->LoadScene("Test");
        engine->RunFrame(0.0f);
    }
    state.counters["pieces"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SandboxReload)->Arg(4096)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_SandboxReloadWithoutPhysics(benchmark::State& state) {
    auto engine = MakeEngine(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        engine->LoadScene("Test");
        engine->RunFrame(0.0f);
    }
    state.counters["pieces"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SandboxReloadWithoutPhysics)->Arg(4096)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_SandboxFrame(benchmark::State& state) {
    auto engine = MakeEngine(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) {
        engine->RunFrame(0.0f);
    }
    for (auto _ : state) {
        engine->RunFrame(0.0f);
    }
    state.counters["pieces"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SandboxFrame)->Arg(4096)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_FindPhysicsWorld(benchmark::State& state) {
    auto engine = MakeEngine(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->GetSystem<engine::PhysicsWorld>());
    }
}
BENCHMARK(BM_FindPhysicsWorld);

// A run of the game as the program sets it up, saving into a data directory of its own.
struct GameRun {
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;

    GameRun() {
        dataDir = std::filesystem::temp_directory_path() / ("rubbledrop-bench-" + std::to_string(::getpid()));
        engine = MakeGameBenchEngine(dataDir);
    }
    ~GameRun() {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    // Loads "Game" on table entry `entry` (as a first run, so no entry is skipped).
    void Load(int entry) {
        auto& preferences = engine->GetProjectContainer().Resolve<game::IHyperCasualPreferencesManager>();
        preferences.SetLevelIndex(entry);
        preferences.SetIsFirstRun(true);
        engine->LoadScene("Game");
        engine->RunFrame(0.0f);
    }
    int Pieces() {
        auto& scene = engine->GetActiveScene()->GetContainer()->Resolve<game::GameScene>();
        int pieces = 0;
        for (const game::BreakableObject* block :
             scene.GetDesignTool().GetBreakableObjectController()->currentBreakableObjects) {
            pieces += block->GetTotalPiece();
        }
        return pieces;
    }
};

void BM_GameSceneReload(benchmark::State& state, int entry) {
    GameRun run;
    run.Load(entry);
    for (auto _ : state) {
        run.engine->LoadScene("Game");
        run.engine->RunFrame(0.0f);
    }
    state.counters["pieces"] = static_cast<double>(run.Pieces());
}

// The table entries whose levels come nearest 300, 1,500 and 5,000 pieces.
std::vector<int> ReloadEntries() {
    GameRun run;
    std::vector<std::pair<int, int>> sizes; // (entry, pieces)
    for (int entry = 1;; ++entry) {
        try {
            run.Load(entry);
        } catch (const std::exception&) {
            break;
        }
        if (run.engine->GetActiveScene()->GetContainer()->Resolve<game::LevelLoaderSystem>().GetIndex() !=
            entry) {
            break; // the table has wrapped
        }
        sizes.emplace_back(entry, run.Pieces());
    }
    std::vector<int> entries;
    for (int target : {300, 1500, 5000}) {
        const auto nearest = std::min_element(sizes.begin(), sizes.end(), [target](auto& a, auto& b) {
            return std::abs(a.second - target) < std::abs(b.second - target);
        });
        if (nearest != sizes.end() &&
            std::find(entries.begin(), entries.end(), nearest->first) == entries.end()) {
            entries.push_back(nearest->first);
        }
    }
    return entries;
}

} // namespace

int main(int argc, char** argv) {
    for (int entry : ReloadEntries()) {
        benchmark::RegisterBenchmark(("BM_GameSceneReload/" + std::to_string(entry)).c_str(),
                                     BM_GameSceneReload, entry)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
