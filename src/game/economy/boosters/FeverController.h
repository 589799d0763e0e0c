#pragma once
// The fever-ball button: after a watched video every ball of this level falls as a fever ball,
// which breaks as the heaviest ball does.

#include "game/economy/boosters/BoosterController.h"

namespace game {

class FeverController : public BoosterController {
protected:
    void OnClickButton() override;
    void OnRewardedWatched() override;
};

} // namespace game
