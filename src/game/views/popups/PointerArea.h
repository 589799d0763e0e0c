#pragma once

#include <cstdint>

namespace game {

// One area of the coin multiplier's row: the pointer's local x between `min` and `max` (both
// excluded) pays `multiplier` times the level's coins. Designer data, ordered left to right.
struct PointerArea {
    float min = 0.0f;
    float max = 0.0f;
    std::int32_t multiplier = 1;
};

} // namespace game
