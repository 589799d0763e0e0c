#pragma once

#include <cstdint>

namespace game {

// A rewarded video for a shop ball finished.
struct NumberOfAdsWatchedChangedSignal {
    std::int32_t ProductId = 0;
    std::int32_t NumberOfAdsWatched = 0; // the ball's new count of watched videos
};

} // namespace game
