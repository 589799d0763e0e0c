#pragma once

#include <cstdint>

namespace game {

// The player leaves the end-of-level popup; EarnedCoin is what to credit (the level's coins, or
// the multiplied coins).
class NextLevelButtonPressedSignal {
public:
    explicit NextLevelButtonPressedSignal(std::int32_t earnedCoin) : EarnedCoin(earnedCoin) {}

    std::int32_t EarnedCoin = 0;
};

} // namespace game
