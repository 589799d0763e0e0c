// A level's frames while a ball falls through the largest block set of the table, as a player
// plays it: the tap, the drop, the gathering sphere sweeping held pieces, the contact and the
// freed pieces falling. Headless, so the figure is the game's and the engine's own CPU time.
//
//   BM_LevelFrameBallFalling   one frame of the first 600 of the largest set's level, played by the
//                              game's bot (two balls dropped); the level is loaded again (untimed)
//                              after them. Counters: "pieces" of the set, "freed_per_level" (to show
//                              the work is done) and "allocs_per_frame", the heap allocations a
//                              frame made on average (counted by this program's operator new)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <unistd.h>

#include "GameBenchEngine.h"
#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/scene/Scene.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/play/DesignTool.h"
#include "game/flow/GameScene.h"
#include "game/flow/LevelLoaderSystem.h"
#include "game/project/Project.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/scenes/GameSceneBuilder.h"

namespace {
std::atomic<long> allocations{0};
} // namespace

// Counting needs the global operators; they pair malloc and free, which the warning cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Both balls dropped and the level judged: about ten seconds of play.
constexpr int FRAMES_PER_LEVEL = 600;

struct LevelRun {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("rubbledrop-frame-bench-" + std::to_string(::getpid()));
    std::unique_ptr<engine::Engine> engine;
    int entry = 1;

    LevelRun() {
        engine = MakeGameBenchEngine(dataDir);
        entry =
            std::getenv("FRAME_BENCH_ENTRY") ? std::atoi(std::getenv("FRAME_BENCH_ENTRY")) : LargestEntry();
    }
    ~LevelRun() {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    game::GameScene& Scene() { return engine->GetActiveScene()->GetContainer()->Resolve<game::GameScene>(); }

    // Past the tutorials, so that the first tap drops a ball.
    void Load(int tableEntry) {
        auto& preferences = engine->GetProjectContainer().Resolve<game::IHyperCasualPreferencesManager>();
        preferences.SetLevelIndex(tableEntry);
        preferences.SetIsFirstRun(true);
        preferences.SetPlayCount(10);
        // Coins enough for the bot to buy the heavy ball a late material needs.
        if (preferences.GetCoins() < 1'000'000) {
            preferences.IncreaseCoins(1'000'000);
        }
        engine->LoadScene("Game");
        for (int i = 0; i < 5; ++i) {
            engine->RunFrame(0.0f);
        }
    }

    int Pieces() {
        int pieces = 0;
        for (const game::BreakableObject* block :
             Scene().GetDesignTool().GetBreakableObjectController()->currentBreakableObjects) {
            pieces += block->GetTotalPiece();
        }
        return pieces;
    }

    int LargestEntry() {
        int best = 1;
        int bestPieces = 0;
        for (int candidate = 1;; ++candidate) {
            Load(candidate);
            if (engine->GetActiveScene()->GetContainer()->Resolve<game::LevelLoaderSystem>().GetIndex() !=
                candidate) {
                break; // the table has wrapped
            }
            if (const int pieces = Pieces(); pieces > bestPieces) {
                best = candidate;
                bestPieces = pieces;
            }
        }
        return best;
    }

    int Freed() {
        int freed = 0;
        for (const game::BreakableObject* block :
             Scene().GetDesignTool().GetBreakableObjectController()->currentBreakableObjects) {
            freed += static_cast<int>(block->activePiece);
        }
        return freed;
    }

    // The game's own playing bot taps the set, as a player would, and drops both balls.
    void Play() { engine->GetActiveScene()->CreateObject("AutoPlayer").AddComponent<game::AutoPlayer>(); }
};

void BM_LevelFrameBallFalling(benchmark::State& state) {
    LevelRun run;
    run.Load(run.entry);
    const int pieces = run.Pieces();
    run.Play();
    int frame = 0;
    long frames = 0;
    long allocated = 0;
    long freed = 0;
    long drops = 0;
    int levelFreed = 0;
    for (auto _ : state) {
        const long before = allocations.load(std::memory_order_relaxed);
        run.engine->RunFrame(0.0f);
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++frames;
        if (++frame % 60 == 0) {
            // A failed level reloads at once, so the count is taken while it is still in play.
            state.PauseTiming();
            levelFreed = std::max(levelFreed, run.Freed());
            state.ResumeTiming();
        }
        if (frame == FRAMES_PER_LEVEL) {
            state.PauseTiming();
            freed += levelFreed;
            levelFreed = 0;
            ++drops;
            run.Load(run.entry);
            run.Play();
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["freed_per_level"] = drops > 0 ? static_cast<double>(freed) / drops : 0.0;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocated) / frames : 0.0;
}
BENCHMARK(BM_LevelFrameBallFalling)->Unit(benchmark::kMillisecond)->Iterations(3000);

} // namespace

BENCHMARK_MAIN();
