#include "game/economy/boosters/BoosterController.h"

#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"

namespace game {

void BoosterController::Inject(engine::Injector& in) {
    _adManager = &in.Resolve<AdManager>();
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
    _gameManager = &in.Resolve<GameManager>();
    _analytics = &in.Resolve<engine::AnalyticsService>();
}

bool BoosterController::IsAdLoaded() const {
    return _adManager->IsRewardedVideoAvailable();
}

void BoosterController::Awake() {
    _rewardedLoaded = _adManager->Subscribe([this] { OnShowButton(); });
    if (IsAdLoaded()) {
        OnShowButton();
    } else {
        HideButton();
    }
}

void BoosterController::Start() {
    FirstFrameSetUp();
}

void BoosterController::OnDestroy() {
    _alive.reset();
}

void BoosterController::FirstFrameSetUp() {
    if (button != nullptr) {
        button->AddListener([this] { OnClickButton(); });
    }
}

void BoosterController::OnShowButton() {
    if (button != nullptr && !_isUsed && !_isInShop) {
        ShowButton();
    }
}

void BoosterController::OnClickButton() {
    std::weak_ptr<bool> alive = _alive;
    _adManager->ShowRewarded([this, alive](RewardedAdResult result) {
        if (!alive.expired()) {
            OnRewardedAction(result);
        }
    });
}

void BoosterController::OnRewardedAction(RewardedAdResult result) {
    // A skipped or failed video leaves the booster on offer; the ad manager says why.
    if (result == RewardedAdResult::Finished) {
        OnRewardedWatched();
    }
}

void BoosterController::OnRewardedWatched() {
    Use();
    HideButton();
}

void BoosterController::SetIsInShop(bool value) {
    _isInShop = value;
    if (value) {
        HideButton();
    } else if (IsAdLoaded() && !_isUsed) {
        ShowButton();
    }
}

void BoosterController::HideButton() {
    if (button != nullptr) {
        button->GetSceneObject().SetActive(false);
    }
}

void BoosterController::ShowButton() {
    if (button != nullptr) {
        button->GetSceneObject().SetActive(true);
    }
}

void BoosterController::SendEvent(EventSender send) const {
    send(*_analytics, _preferences->GetLevelIndex());
}

} // namespace game
