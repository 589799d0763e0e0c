/*
 * Wraps the inherited steps with analytics: the start event precedes the video request, the
 * completed event follows the inherited reward.
 */
#include "game/economy/boosters/ExtraBallInGameController.h"

#include "game/managers/EventManager.h"

namespace game {

void ExtraBallInGameController::OnClickButton() {
    SendEvent(&EventManager::SendExtraBallInGameStartEvent);
    ExtraBallController::OnClickButton();
}

void ExtraBallInGameController::OnRewardedWatched() {
    ExtraBallController::OnRewardedWatched();
    SendEvent(&EventManager::SendExtraBallInGameCompletedEvent);
}

} // namespace game
