// Scene reloads: the game loads its scene anew for every level, so a reload must take a few
// milliseconds and must not grow memory from one load to the next.
//
//   BM_SandboxReload/N   unload the sandbox with a block of N pieces and build it again (one frame)
//   BM_SandboxReloadWithoutPhysics/N   the same with no physics system, to tell the scene's own
//                        share of a reload from the physics system's
//   BM_SandboxFrame/N    one headless frame of the loaded sandbox, nothing moving
//   BM_FindPhysicsWorld  one look-up of the physics system by type, as every rigid body and
//                        collider makes when it is enabled

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformSystems.h"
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

} // namespace

BENCHMARK_MAIN();
