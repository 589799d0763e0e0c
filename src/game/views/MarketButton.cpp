/*
 * Switches one upgrade button between its price look and its video look, and relays the outcome of
 * a rewarded video. The owner asks CanShowAdOpportunity before choosing the video look;
 * ShowRewardedAd then stores the callback that OnRewardResult answers.
 */
#include "game/views/MarketButton.h"

#include "engine/scene/SceneObject.h"
#include "game/views/popups/AdPrizeController.h"

namespace game {

namespace {

void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace

void MarketButton::ShowRewardedAd(std::function<void(bool)> result) {
    _isEarnReward = std::move(result);
    if (adPrize == nullptr) {
        // Without a prize the requester still gets its answer, a plain false, before this call
        // returns.
        OnRewardResult(false);
        return;
    }
    adPrize->ShowRewarded([this](bool value) { OnRewardResult(value); });
}

bool MarketButton::CanShowAdOpportunity() const {
    return adPrize != nullptr && adPrize->CanShowRewarded();
}

void MarketButton::ShowAdOpportunity() {
    SetActive(transparentLayer, false);
    SetActive(coinArea, false);
    SetActive(adArea, true);
}

void MarketButton::ShowCoinLook() {
    SetActive(adArea, false);
    SetActive(coinArea, true);
}

bool MarketButton::IsActive() const {
    return adArea != nullptr && adArea->IsActiveSelf();
}

bool MarketButton::IsNotUsed() const {
    return adPrize == nullptr || !adPrize->IsUsed();
}

void MarketButton::OnRewardResult(bool value) {
    // The requester first, so that the upgrade is given and the market refreshed before the look
    // changes.
    if (_isEarnReward) {
        // Called through a copy, because the callback may reach ShowRewardedAd again and replace
        // the stored function while it runs.
        const auto earn = _isEarnReward;
        earn(value);
    }
    if (value) {
        ShowCoinLook();
        SetActive(transparentLayer, true);
    }
}

} // namespace game
