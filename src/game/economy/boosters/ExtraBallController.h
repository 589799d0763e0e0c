#pragma once
// A booster whose watched video adds one ball to the level.

#include "game/economy/boosters/BoosterController.h"

namespace game {

class ExtraBallController : public BoosterController {
public:
    // Used, and the button hidden for the rest of the level (the last-chance ball retires the
    // in-game one this way).
    void UseAndHideButton();

protected:
    // Used and hidden, then one more ball for this level.
    void OnRewardedWatched() override;
};

} // namespace game
