#pragma once
// Frame time as the game reads it. The engine fills it; headless runs use a fixed 1/60 s.

namespace engine {

struct Time {
    float deltaTime = 1.0f / 60.0f;      // time of the current frame, clamped to maxDeltaTime
    float fixedDeltaTime = 1.0f / 60.0f; // the physics step
    float maxDeltaTime = 1.0f / 3.0f;    // a longer stall counts as this much
    double time = 0.0;                   // frame time since the start of the run
    long frameCount = 0;
    int targetFrameRate = 60;
    float timeScale = 1.0f;
};

} // namespace engine
