#pragma once

#include <cstdint>

namespace game {

// How far the attribution milestones of this run have gone; only moves forward.
enum class AdjustState : std::int32_t {
    START = 0,
    FIRST_SEND = 1,
    SECOND_SEND = 2,
    THIRD_SEND = 3,
    FOURTH_SEND = 4,
    FIFTH_SEND = 5,
};

} // namespace game
