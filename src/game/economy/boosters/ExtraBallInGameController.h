#pragma once
// The extra-ball button shown during play.

#include "game/economy/boosters/ExtraBallController.h"

namespace game {

class ExtraBallInGameController : public ExtraBallController {
protected:
    void OnClickButton() override;
    void OnRewardedWatched() override;
};

} // namespace game
