#pragma once
// The windowed run: opens the window, gives the engine's renderer, audio and address opener their
// devices, and runs the frame loop in real time until the window closes, the game quits, or a
// frame or time limit is reached. With no display it prints one line saying so (and how to run
// headless) and returns non-zero without running a frame.

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool vsync = true;
    std::optional<long> frames;                      // stop after this many frames
    std::optional<double> seconds;                   // stop after this much frame time
    std::optional<std::filesystem::path> screenshot; // the last frame as a PNG, written at the end
    bool reportFrameTimes = false; // print the median CPU time per frame and the draw calls at the end
    // Called before each frame; false ends the run with exit code 1 after printing `error`.
    std::function<bool(std::string& error)> beforeFrame;
};

// The engine must have been made with EngineOptions::headless = false and have its platform
// systems (engine::AddPlatformSystems). Returns 0, or 1 when the window cannot open, the
// screenshot cannot be written or beforeFrame fails. `interrupted`, when given, ends the loop once it turns
// true.
int RunWindowed(engine::Engine& engine, const WindowOptions& options,
                const std::atomic<bool>* interrupted = nullptr);

} // namespace app
