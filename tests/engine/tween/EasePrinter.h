#pragma once
// Test output names an ease instead of printing its bytes. Every test file that compares or takes
// eases as parameters includes this, so they all print them alike.

#include <ostream>

#include "engine/tween/Ease.h"

namespace engine {

inline void PrintTo(Ease ease, std::ostream* out) {
    *out << EaseName(ease);
}

} // namespace engine
