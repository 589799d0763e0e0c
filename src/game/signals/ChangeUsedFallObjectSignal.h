#pragma once

#include <cstdint>

namespace game {

// The shop selects a ball as the one in use.
struct ChangeUsedFallObjectSignal {
    std::int32_t ProductId = 0; // the ball's catalogue id
};

} // namespace game
