#pragma once

#include <cstdint>

namespace game {

// One owned ball of the progress record; the list may name the same ball more than once.
struct HasProductSaveData {
    std::int32_t ProductId = 0; // catalogue id of the ball

    bool operator==(const HasProductSaveData&) const = default;
};

} // namespace game
