#pragma once
// Frame time as the game reads it. The engine fills it; headless runs use a fixed 1/60 s.

namespace engine {

struct Time {
    float deltaTime = 1.0f / 60.0f;         // the current frame's time (clamped) times timeScale
    float unscaledDeltaTime = 1.0f / 60.0f; // the current frame's time (clamped), whatever the scale
    float fixedDeltaTime = 1.0f / 60.0f;    // the physics step
    float maxDeltaTime = 1.0f / 3.0f;       // a longer stall counts as this much
    double time = 0.0;                      // scaled frame time since the start of the run
    double unscaledTime = 0.0;              // unscaled frame time since the start of the run
    long frameCount = 0;
    int targetFrameRate = 60;
    // 0 pauses play (physics, per-frame times, delayed calls, tweens) while tweens set to ignore the
    // time scale, such as a popup's, keep going; negative counts as 0.
    float timeScale = 1.0f;
};

} // namespace engine
