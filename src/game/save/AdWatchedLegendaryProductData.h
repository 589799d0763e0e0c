#pragma once

#include <cstdint>

namespace game {

// Rewarded videos watched towards one ball (unique and legendary balls alike).
struct AdWatchedLegendaryProductData {
    std::int32_t ProductId = 0;          // catalogue id of the ball
    std::int32_t NumberOfAdsWatched = 0; // videos watched towards it

    bool operator==(const AdWatchedLegendaryProductData&) const = default;
};

} // namespace game
