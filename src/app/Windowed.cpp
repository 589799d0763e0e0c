/*
 * Runs the game in a window, from opening the window to handing the devices back. Set-up goes
 * window first, then the GL device, then a session that owns the window, the debug windows'
 * attachment and the timing state. Two callbacks share that session: one does a single frame and
 * says whether to go on, the other does the closing work once the frames are over. The order of
 * teardown matters, because whatever holds GL objects must go while the window's context still
 * exists.
 */
#include "app/Windowed.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/FrameTimeWindow.h"

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/debug/DebugUi.h"
#include "engine/debug/ImGuiDebugBackend.h"
#include "engine/input/Input.h"
#include "engine/platform/AddressOpener.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Renderer.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace app {

namespace {

// Asked before a frame, so a limit of 3 frames stops when three have run and a limit of 0 runs
// none. The small margin is for time added up from steps: a sum that lands just under 1 second
// still counts as 1. A limit that is not set does not end the run.
bool LimitReached(const WindowOptions& options, engine::Engine& engine) {
    const auto& time = engine.GetTime();
    return (options.frames && time.frameCount >= *options.frames) ||
           (options.seconds && time.time + 1e-9 >= *options.seconds);
}

// Gives the debug windows Dear ImGui for as long as the window is open; its GL objects go before
// the context, also when the loop ends by an exception.
class DebugUiAttachment {
public:
    DebugUiAttachment(engine::Engine& engine, engine::Window& window)
        : _debugUi(engine.GetSystem<engine::DebugUi>()), _window(&window) {
        // Without a debug UI the pointer stays null, and Detach later does nothing.
        if (_debugUi == nullptr) {
            return;
        }
        try {
            auto imgui =
                std::make_unique<engine::ImGuiDebugBackend>(window.GetSdlWindow(), window.GetGlContext());
            // Dear ImGui reads the devices itself; the events go on to the game as well, and Input
            // asks the debug UI before the canvas whether a press is its own.
            window.SetEventTap([backend = imgui.get(), debugUi = _debugUi](const SDL_Event& event) {
                // Hidden debug windows get no events.
                if (debugUi->IsVisible()) {
                    backend->ProcessEvent(event);
                }
            });
            // Ownership moves to the debug UI, but the backend itself stays where it is, so the
            // plain pointer held by the event tap remains good until Detach.
            _debugUi->AttachBackend(std::move(imgui));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "rubbledrop: %s; playing without the debug windows\n", e.what());
        }
    }
    ~DebugUiAttachment() { Detach(); }
    // A copy would detach a second time. With no move either, the session's attachment has to be
    // built in place, as the initializer in RunWindowed does.
    DebugUiAttachment(const DebugUiAttachment&) = delete;
    DebugUiAttachment& operator=(const DebugUiAttachment&) = delete;

    // The event tap goes first because it holds a plain pointer to the backend that the next call
    // gives up. Clearing _debugUi makes a second call harmless, which the destructor relies on
    // after an explicit Detach.
    void Detach() {
        if (_debugUi != nullptr) {
            _window->SetEventTap({});
            _debugUi->AttachBackend(nullptr);
            _debugUi = nullptr;
        }
    }

private:
    engine::DebugUi* _debugUi;
    engine::Window* _window;
};

} // namespace

int RunWindowed(engine::Engine& engine, const WindowOptions& options, const std::atomic<bool>* interrupted) {
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.vsync = options.vsync;
    settings.title = "Rubble Drop";
    std::string error;
    // Has to come before the GL device, which needs the window's context.
    auto window = engine::Window::Open(settings, error);
    if (!window) {
        std::fprintf(stderr, "rubbledrop: %s; run with --headless to play without a window\n", error.c_str());
        return 1;
    }
    engine::AddPlatformSystems(engine);
    auto* renderer = engine.GetSystem<engine::Renderer>();
    auto* screen = engine.GetSystem<engine::Screen>();
    auto* input = engine.GetSystem<engine::Input>();
    try {
        renderer->AttachDevice(std::make_unique<engine::GlDevice>(engine.GetResources().GetAssetsDir()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rubbledrop: %s; run with --headless to play without a window\n", e.what());
        return 1;
    }
    // The loop's state is on the heap: in the browser this function returns before the frames run.
    struct Session {
        // A copy, since the caller's options may be gone while the frames still run.
        WindowOptions options;
        // Declared before debugUi, so it is destroyed after it: the attachment's destructor still
        // uses the window.
        std::unique_ptr<engine::Window> window;
        DebugUiAttachment debugUi;
        FrameTimeWindow frameTimes; // only the latest frames: a long run must not grow memory
        // Window clock, in seconds, at the start of the previous frame.
        double last = 0.0;
        bool stopped = false; // by beforeFrame
        int result = 0;
    };
    // Taken before the pointer is moved: the braces below are evaluated from left to right, so
    // `window` is already empty when the attachment is built.
    engine::Window& opened = *window;
    auto session = std::shared_ptr<Session>(new Session{
        options, std::move(window), DebugUiAttachment(engine, opened), FrameTimeWindow(), 0.0, false, 0});
    if (auto* audio = engine.GetSystem<engine::Audio>()) {
        audio->OpenDevice();
    }
    if (auto* opener = engine.GetSystem<engine::AddressOpener>()) {
        opener->SetSystemOpenEnabled(true);
    }
    // Set as late as possible, so that the first frame's step does not include the time spent on
    // set-up.
    session->last = session->window->GetSeconds();

    // Does one frame; false ends the loop. The shared pointer is captured by value and keeps the
    // session alive, but the engine is only referred to and must outlast the frames.
    const auto frame = [session, &engine, screen, input, interrupted] {
        Session& s = *session;
        if (LimitReached(s.options, engine) || engine.IsQuitRequested() ||
            (interrupted != nullptr && interrupted->load())) {
            return false;
        }
        // Leaves `stopped` unset, so ending here is a normal end with result 0.
        if (!s.window->PumpEvents(input, screen)) {
            return false;
        }
        // Comes after the events and before the frame runs, so a failure ends the run without that
        // frame. An empty function is skipped.
        if (std::string failure; s.options.beforeFrame && !s.options.beforeFrame(failure)) {
            std::fprintf(stderr, "rubbledrop: %s\n", EscapeForOneLine(failure).c_str());
            s.stopped = true;
            return false;
        }
        const double start = s.window->GetSeconds();
        // The step is the time from one frame's start to the next, waiting included: starts at
        // 2.000 and 2.016 give 0.016 seconds.
        engine.RunFrame(static_cast<float>(start - s.last));
        s.last = start;
        // Read before Present, so that waiting for the display does not count as CPU time.
        const double end = s.window->GetSeconds();
        if (s.options.reportFrameTimes) {
            s.frameTimes.Add(end - start);
        }
        s.window->Present();
        // Keep to the target frame rate where vsync does not (or is off).
        const int target = std::max(engine.GetTime().targetFrameRate, 1);
        // The target is at least 1, which keeps this from dividing by zero. At 60 frames per
        // second the budget is about 16.7 ms; a frame that has used 6 ms sleeps for the other
        // 10.7.
        const double budget = 1.0 / static_cast<double>(target);
        // Includes Present, so time already spent waiting for vsync is not slept a second time.
        const double spent = s.window->GetSeconds() - start;
        if (spent < budget) {
            s.window->Sleep(budget - spent);
        }
        return true;
    };
    // Closing work in a fixed order: the screenshot and the statistics need the renderer's device,
    // so the devices are given back after them.
    const auto finish = [session, &engine, renderer] {
        Session& s = *session;
        // A failed beforeFrame makes the result 1, and the screenshot is still taken then.
        s.result = s.stopped ? 1 : 0;
        std::string failure;
        if (s.options.screenshot) {
            // The presented image is gone from the back buffer; draw the final state once more, the
            // debug windows and overlays over it.
            renderer->Render();
            if (auto* debugWindows = engine.GetSystem<engine::DebugUi>()) {
                debugWindows->Render();
            }
            if (!renderer->SaveScreenshot(*s.options.screenshot, failure)) {
                std::fprintf(stderr, "rubbledrop: screenshot: %s\n", failure.c_str());
                s.result = 1;
            }
        }
        // A run that ended before its first frame has nothing to report. The two counts differ in
        // long runs: after 5000 frames the line says 5000 frames, with the times taken from the
        // last 4096.
        if (s.options.reportFrameTimes && s.frameTimes.GetFrameCount() > 0) {
            const auto& stats = renderer->GetStats();
            std::printf(
                "frames %zu, median CPU frame time %.2f ms (worst %.2f ms, last %zu frames), draw calls %d "
                "(scene %d, ui %d, shadow %d), instances %zu, quality %s\n",
                s.frameTimes.GetFrameCount(), s.frameTimes.GetMedian() * 1000.0,
                s.frameTimes.GetWorst() * 1000.0, s.frameTimes.GetSampleCount(), stats.DrawCalls(),
                stats.sceneDrawCalls, stats.uiDrawCalls, stats.shadowDrawCalls, stats.instances,
                engine::RenderQualityName(renderer->GetQuality()));
        }
        if (auto* audio = engine.GetSystem<engine::Audio>()) {
            audio->CloseDevice();
        }
        if (auto* opener = engine.GetSystem<engine::AddressOpener>()) {
            opener->SetSystemOpenEnabled(false);
        }
        // Done here and not left to the destructor, because the callbacks still hold the session
        // and it would otherwise go only after the device below.
        s.debugUi.Detach();
        renderer->AttachDevice(nullptr); // GL objects go before the context
    };
    engine::RunFrameLoop(frame, finish);
    // Set by the closing work when the loop has run to its end here; where the loop returns at
    // once, it is still the initial 0.
    return session->result;
}

} // namespace app
