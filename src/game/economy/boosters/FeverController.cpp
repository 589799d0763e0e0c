/*
 * Reports the start before the video is requested; a finished video retires the booster, reports
 * completion, then turns on fever mode if there is a game manager.
 */
#include "game/economy/boosters/FeverController.h"

#include "game/flow/GameManager.h"
#include "game/managers/EventManager.h"

namespace game {

void FeverController::OnClickButton() {
    SendEvent(&EventManager::SendFeverBallStartEvent);
    BoosterController::OnClickButton();
}

void FeverController::OnRewardedWatched() {
    BoosterController::OnRewardedWatched();
    SendEvent(&EventManager::SendFeverBallCompletedEvent);
    if (GameManager* gameManager = GetGameManager()) {
        gameManager->UseFeverMode();
    }
}

} // namespace game
