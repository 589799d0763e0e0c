#include "engine/platform/FrameLoop.h"

#include <memory>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#if defined(__EMSCRIPTEN__)

namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finish;
};

void RunOneFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    loop->finish();
    delete loop; // not inside either function any more
    // The page learns that the game has stopped (tests wait for a screenshot's file).
    EM_ASM({
        if (Module["rubbledropStopped"]) {
            Module["rubbledropStopped"]();
        }
    });
}

} // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<void()> finish) {
    auto loop = std::make_unique<Loop>(Loop{std::move(frame), std::move(finish)});
    // 0 frames per second: the browser's display refresh (requestAnimationFrame) paces the
    // frames; no simulated infinite loop, so main returns normally.
    emscripten_set_main_loop_arg(RunOneFrame, loop.release(), 0, 0);
}

#else

void RunFrameLoop(std::function<bool()> frame, std::function<void()> finish) {
    while (frame()) {
    }
    finish();
}

#endif

} // namespace engine
