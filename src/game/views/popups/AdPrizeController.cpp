#include "game/views/popups/AdPrizeController.h"

#include "game/managers/AdManager.h"

namespace game {

void AdPrizeController::ShowRewarded(std::function<void(bool)> result) {
    _resultAction = std::move(result);
    if (_adManager == nullptr) {
        OnRewardedResult(RewardedAdResult::Failed);
        return;
    }
    _adManager->ShowRewarded([this](RewardedAdResult outcome) { OnRewardedResult(outcome); });
}

bool AdPrizeController::CanShowRewarded() const {
    return _adManager != nullptr && _adManager->IsRewardedVideoAvailable();
}

void AdPrizeController::OnRewardedResult(RewardedAdResult result) {
    // Only a finished video pays; a skipped or failed one leaves the offer open.
    _isUsed = result == RewardedAdResult::Finished;
    if (_resultAction) {
        const auto action = _resultAction; // the requester may ask again from inside
        action(_isUsed);
    }
}

} // namespace game
