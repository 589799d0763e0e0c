#pragma once
// The shop's entries, one per ball of a tab. The shop lists come from designer data (ids, prices,
// video counts); the picture, the ownership flag and the watched-video count are filled in from the
// catalogue and the progress record every time the shop refreshes its lists.

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/ui/Sprite.h"

namespace game {

struct FallObjectShopData {
    std::int32_t id = 0;        // catalogue id of the ball
    engine::SpriteRef sprite;   // the ball's picture
    glm::vec4 iconColour{1.0f}; // and the colour it is drawn in (the engine's pictures are tinted shapes)
    bool HasFallObject = false; // owned; run time only
};

// Bought with coins.
struct CommonFallObjectShopData : FallObjectShopData {
    std::int32_t price = 0;
};

// Unlocked with one rewarded video.
struct UniqueFallObjectShopData : FallObjectShopData {
    static constexpr std::int32_t NumberOfAdsToWatch = 1;
    std::int32_t NumberOfAdsWatched = 0; // run time only
};

// Unlocked with a set number of rewarded videos.
struct LegendaryFallObjectShopData : FallObjectShopData {
    std::int32_t NumberOfAdsWatched = 0; // run time only
    std::int32_t numberOfAdsToWatch = 0;
};

} // namespace game
