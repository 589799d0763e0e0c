#pragma once

#include <cstdint>

namespace game {

// The shop grants a ball (bought, or its rewarded videos completed).
struct EnableProductOwnershipSignal {
    std::int32_t ProductId = 0; // the ball's catalogue id
};

} // namespace game
