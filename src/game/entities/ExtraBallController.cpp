/*
 * Lets the base booster handle the watched video first, then adds the ball; without a game manager
 * no ball is added.
 */
#include "game/entities/ExtraBallController.h"

#include "game/GameManager.h"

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
