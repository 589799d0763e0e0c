#pragma once
// What the value-tween tests animate, shared by the tween test files.

#include <functional>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace tweentest {

constexpr float FRAME = 1.0f / 60.0f;

// Value tweens must have a target; tests about something else give them this one.
inline int owner = 0;

// A float that tweens read and write, with a log of every value written.
struct Value {
    float v = 0.0f;
    std::vector<float> written;
    std::function<float()> Get() {
        return [this] { return v; };
    }
    std::function<void(float)> Set() {
        return [this](float x) {
            v = x;
            written.push_back(x);
        };
    }
};

inline void Advance(engine::TweenManager& tweens, float seconds, float step = FRAME) {
    const int frames = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < frames; ++i) {
        tweens.Update(step);
    }
}

} // namespace tweentest
