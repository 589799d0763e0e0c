// The renderer's cost per frame for a block of N pieces: gathering the batches (headless, CPU
// only), and a whole windowed frame with the GL device (needs a display: run under xvfb-run); and
// the "Test" sandbox's whole frame, headless and windowed.
//   build/bench/render_bench                      gathering only, plus windowed when DISPLAY is set
//   xvfb-run -a build/bench/render_bench          both, under Mesa's software renderer
// BM_LargestLevelFrame/Q draws the largest level's set (Grand Colosseum, 4,910 pieces, in level 32's
// platinum) in the sandbox at 540 x 960, at quality Q (0 low, 1 medium, 2 high): its counters are
// the median whole frame (frame, present and the GPU's finish), the median CPU part (the engine's
// frame), the GPU time of the 3D pass where the driver has timer queries, and the draw calls.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/window/Window.h"
#include "game/data/Setting.h"
#include "game/entities/blocks/BlockSet.h"
#include "game/scenes/TestScene.h"

namespace {

// Lays the pieces out by index in a cube of side by side by side cells, x running fastest, then y,
// then z. Sky, light and floor are added too, so the frame holds more than the block.
void BuildBlock(engine::Engine& engine, int pieces) {
    engine.CreateObject("sky").AddComponent<engine::GradientSky>();
    engine.CreateObject("light").AddComponent<engine::Light>();
    auto& floor = engine.CreateObject("floor");
    floor.AddComponent<engine::MeshFilter>(engine::meshes::MakePlane(60.0f));
    floor.AddComponent<engine::MeshRenderer>(std::make_shared<engine::Material>("floor"));
    auto cube = engine::meshes::MakeBox();
    auto stone = std::make_shared<engine::Material>("stone", engine::MaterialShader::Lit,
                                                    glm::vec4(0.8f, 0.4f, 0.3f, 1));
    auto& block = engine.CreateObject("block");
    int side = 1;
    // Finds the smallest side whose cube holds all the pieces, in whole numbers so no rounding can
    // lose a cell. 4096 gives exactly 16. 16000 gives 26, since 25 cubed is only 15625, and the
    // last z slices stay unfilled.
    while (side * side * side < pieces) {
        ++side;
    }
    // The full side spans 6 units whatever the count, so more pieces means smaller ones: spacing
    // 0.375 for 4096, about 0.23 for 16000.
    const float size = 6.0f / static_cast<float>(side);
    for (int i = 0; i < pieces; ++i) {
        auto& piece = engine.CreateObject("piece", &block.GetTransform());
        const int x = i % side;
        const int y = (i / side) % side;
        const int z = i / (side * side);
        piece.GetTransform().SetLocalPosition(glm::vec3(x - side / 2, y, z - side / 2) * size);
        // Scaled to 95 percent of the spacing, which keeps the pieces slightly smaller than their
        // cells.
        piece.GetTransform().SetLocalScale(glm::vec3(size * 0.95f));
        // Every piece shares one mesh and one material and differs only in its transform. Separate
        // copies would change what the batch gathering has to work with.
        piece.AddComponent<engine::MeshFilter>(cube);
        piece.AddComponent<engine::MeshRenderer>(stone);
    }
}

// A window without vsync and the GL device on the engine's renderer, or null after telling the
// benchmark why there is none (no display: run under xvfb-run).
std::unique_ptr<engine::Window> OpenWindowWithDevice(benchmark::State& state, engine::Engine& engine) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display (run under xvfb-run)");
        return nullptr;
    }
    std::string error;
    engine::WindowSettings settings;
    settings.vsync = false;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    engine.GetSystem<engine::Renderer>()->AttachDevice(
        std::make_unique<engine::GlDevice>(engine.GetResources().GetAssetsDir()));
    return window;
}

// One whole frame: the window's events, the engine's frame and, with a window, the picture shown.
void Frame(engine::Engine& engine, engine::Window* window) {
    if (window != nullptr) {
        window->PumpEvents(nullptr, nullptr);
    }
    engine.RunFrame(1.0f / 60.0f);
    if (window != nullptr) {
        window->Present();
    }
}

void BM_GatherBatches(benchmark::State& state) {
    engine::Engine engine;
    engine::AddPlatformSystems(engine);
    BuildBlock(engine, static_cast<int>(state.range(0)));
    auto* renderer = engine.GetSystem<engine::Renderer>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer->BuildFrame().instanceCount);
    }
    state.counters["batches"] = renderer->GetStats().batches;
}
BENCHMARK(BM_GatherBatches)->Arg(4096)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_WindowedFrame(benchmark::State& state) {
    engine::EngineOptions options;
    options.headless = false;
    engine::Engine engine(options);
    engine::AddPlatformSystems(engine);
    auto window = OpenWindowWithDevice(state, engine);
    if (!window) {
        return;
    }
    auto* renderer = engine.GetSystem<engine::Renderer>();
    BuildBlock(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Frame(engine, window.get());
    }
    state.counters["draw_calls"] = renderer->GetStats().DrawCalls();
    renderer->AttachDevice(nullptr);
}
BENCHMARK(BM_WindowedFrame)->Arg(4096)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sandbox with its physics; `windowed` draws each frame too.
void SandboxFrames(benchmark::State& state, bool windowed) {
    engine::EngineOptions options;
    options.headless = !windowed;
    engine::Engine engine(options);
    engine::AddPlatformSystems(engine);
    engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
    std::unique_ptr<engine::Window> window;
    auto* renderer = engine.GetSystem<engine::Renderer>();
    if (windowed) {
        window = OpenWindowWithDevice(state, engine);
        if (!window) {
            return;
        }
    }
    game::TestSceneSettings settings;
    settings.pieces = static_cast<int>(state.range(0));
    engine.RegisterScene("Test", game::MakeTestSceneBuilder(settings));
    engine.LoadScene("Test");
    engine.RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        Frame(engine, window.get());
    }
    state.counters["draw_calls"] = renderer->GetStats().DrawCalls();
    renderer->AttachDevice(nullptr);
}

// BENCHMARK registers a function taking only the state, so the windowed flag is fixed in thin
// wrappers.
void BM_SandboxHeadlessFrame(benchmark::State& state) {
    SandboxFrames(state, false);
}
BENCHMARK(BM_SandboxHeadlessFrame)->Arg(4096)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_SandboxWindowedFrame(benchmark::State& state) {
    SandboxFrames(state, true);
}
BENCHMARK(BM_SandboxWindowedFrame)->Arg(4096)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

void BM_LargestLevelFrame(benchmark::State& state) {
    engine::EngineOptions options;
    options.headless = false;
    engine::Engine engine(options);
    engine::AddPlatformSystems(engine);
    engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
    auto window = OpenWindowWithDevice(state, engine);
    if (!window) {
        return;
    }
    auto* renderer = engine.GetSystem<engine::Renderer>();
    renderer->SetQuality(static_cast<engine::RenderQuality>(state.range(0)));
    const game::Setting setting;
    game::BlockSet::RegisterAll(engine.GetResources(), setting);
    game::TestSceneSettings sandbox;
    sandbox.blockSet = "GrandColosseum";
    sandbox.material = 5;
    engine.RegisterScene("Test", game::MakeTestSceneBuilder(sandbox));
    engine.LoadScene("Test");
    for (int i = 0; i < 5; ++i) { // shaders compiled, buffers made
        Frame(engine, window.get());
    }
    renderer->FinishGpu();
    std::vector<double> frames;
    std::vector<double> cpu;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        window->PumpEvents(nullptr, nullptr);
        engine.RunFrame(1.0f / 60.0f);
        const auto engineDone = Clock::now();
        window->Present();
        renderer->FinishGpu();
        const auto end = Clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        cpu.push_back(std::chrono::duration<double, std::milli>(engineDone - start).count());
    }
    const auto& stats = renderer->GetStats();
    state.counters["median_ms"] = Median(frames);
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["gpu_ms"] = stats.gpuMilliseconds;
    state.counters["draw_calls"] = stats.DrawCalls();
    state.counters["instances"] = static_cast<double>(stats.instances);
    renderer->AttachDevice(nullptr);
}
BENCHMARK(BM_LargestLevelFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace

// Defines main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
