/*
 * Both methods retire the booster through the base class; only a watched video also asks for
 * another ball.
 */
#include "game/economy/boosters/ExtraBallController.h"

#include "game/flow/GameManager.h"

namespace game {

void ExtraBallController::UseAndHideButton() {
    Use();
    HideButton();
}

void ExtraBallController::OnRewardedWatched() {
    BoosterController::OnRewardedWatched();
    if (GameManager* gameManager = GetGameManager()) {
        gameManager->IncreaseBallCount();
    }
}

} // namespace game
