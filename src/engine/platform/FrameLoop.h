#pragma once
// The windowed frame loop, handed to the browser where there is one.

#include <functional>

namespace engine {

// Calls `frame` once per display frame while it returns true, then `finish` once. Natively a
// plain loop that returns after `finish`. In the browser the page calls each frame, so this
// returns at once and main may return while the game goes on: what the two functions use must be
// owned by them or live on the heap, never on the caller's stack.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> finish);

// Whether RunFrameLoop returns before the frames have run (in the browser).
[[nodiscard]] constexpr bool FrameLoopReturnsAtOnce() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

} // namespace engine
