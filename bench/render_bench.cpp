// The renderer's cost per frame for a block of N pieces: gathering the batches (headless, CPU
// only), and a whole windowed frame with the GL device (needs a display: run under xvfb-run); and
// the "Test" sandbox's whole frame, headless and windowed.
//   build/bench/render_bench                      gathering only, plus windowed when DISPLAY is set
//   xvfb-run -a build/bench/render_bench          both, under Mesa's software renderer

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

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
    const char* display = std::getenv("DISPLAY");
    // Checked before any engine is built. SkipWithError only marks the run as failed and does not
    // leave the function, so the return is needed.
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    engine::EngineOptions options;
    options.headless = false;
    engine::Engine engine(options);
    engine::AddPlatformSystems(engine);
    std::string error;
    engine::WindowSettings settings;
    // With vsync on, Present could wait for the display's refresh and the timing would show that
    // wait instead of the frame's cost.
    settings.vsync = false;
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* renderer = engine.GetSystem<engine::Renderer>();
    // Attached only once the window is open, because OpenGL calls need a current context.
    renderer->AttachDevice(std::make_unique<engine::GlDevice>(engine.GetResources().GetAssetsDir()));
    BuildBlock(engine, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window->PumpEvents(nullptr, nullptr);
        engine.RunFrame(1.0f / 60.0f);
        window->Present();
    }
    state.counters["draw_calls"] = renderer->GetStats().DrawCalls();
    // Detached while the window is still open. Locals are destroyed in reverse order, so the
    // window goes before the engine that owns the renderer.
    renderer->AttachDevice(nullptr);
}
// Real time is used because drawing and presenting can spend time outside this thread's CPU time.
BENCHMARK(BM_WindowedFrame)->Arg(4096)->Arg(16000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sandbox with its physics; `windowed` draws each frame too.
void SandboxFrames(benchmark::State& state, bool windowed) {
    engine::EngineOptions options;
    options.headless = !windowed;
    engine::Engine engine(options);
    engine::AddPlatformSystems(engine);
    engine.AddSystem(engine::PhysicsWorld::FromAssets(engine));
    // Stays null in the headless case, and the frame loop tests it to decide whether to pump
    // events and present.
    std::unique_ptr<engine::Window> window;
    auto* renderer = engine.GetSystem<engine::Renderer>();
    if (windowed) {
        const char* display = std::getenv("DISPLAY");
        std::string error;
        engine::WindowSettings settings;
        settings.vsync = false;
        // A missing display and a failed open both end as a null window, so one check covers them.
        window = display != nullptr && *display != '\0' ? engine::Window::Open(settings, error) : nullptr;
        if (!window) {
            state.SkipWithError("no display (run under xvfb-run)");
            return;
        }
        renderer->AttachDevice(std::make_unique<engine::GlDevice>(engine.GetResources().GetAssetsDir()));
    }
    game::TestSceneSettings settings;
    settings.pieces = static_cast<int>(state.range(0));
    engine.RegisterScene("Test", game::MakeTestSceneBuilder(settings));
    engine.LoadScene("Test");
    // One untimed frame after the load keeps first-frame work out of the measured loop.
    engine.RunFrame(1.0f / 60.0f);
    for (auto _ : state) {
        if (window) {
            window->PumpEvents(nullptr, nullptr);
        }
        engine.RunFrame(1.0f / 60.0f);
        if (window) {
            window->Present();
        }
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

} // namespace

// Defines main, so it must stand outside the unnamed namespace.
BENCHMARK_MAIN();
