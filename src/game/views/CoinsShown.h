#pragma once

#include <cstdint>
#include <optional>

namespace game {

// The balance the coin label last showed, kept for the whole run (not stored): the next level's
// label counts up from it to what the level before earned.
struct CoinsShown {
    std::optional<std::int32_t> coins;
};

} // namespace game
