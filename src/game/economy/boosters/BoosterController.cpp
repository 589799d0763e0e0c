/*
 * Drives one rewarded-video button from request to reward. Inject fetches the services, each of
 * which may be null; Awake then listens for loaded videos and sets the first visibility, and Start
 * binds the press. A press travels through OnClickButton to the ad manager, and its result comes
 * back through OnRewardedAction to the virtual OnRewardedWatched, where subclasses add their gain.
 */
#include "game/economy/boosters/BoosterController.h"

#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"

namespace game {

void BoosterController::Inject(engine::Injector& in) {
    _adManager = in.TryResolve<AdManager>();
    _preferences = in.TryResolve<IHyperCasualPreferencesManager>();
    _gameManager = in.TryResolve<GameManager>();
    _analytics = in.TryResolve<engine::AnalyticsService>();
}

bool BoosterController::IsAdLoaded() const {
    return _adManager != nullptr && _adManager->IsRewardedVideoAvailable();
}

void BoosterController::Awake() {
    if (_adManager != nullptr) {
        _rewardedLoaded = _adManager->Subscribe([this] { OnShowButton(); });
    }
    // A video may have loaded before the subscription was made, so readiness is also asked for
    // once here.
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
    // Drops the only strong reference, so the weak copies held by pending video callbacks expire.
    _alive.reset();
}

void BoosterController::FirstFrameSetUp() {
    if (button != nullptr) {
        button->AddListener([this] { OnClickButton(); });
    }
}

void BoosterController::OnShowButton() {
    // A video can load while the shop is open or after the booster was used; neither may bring the
    // button back.
    if (button != nullptr && !_isUsed && !_isInShop) {
        ShowButton();
    }
}

void BoosterController::OnClickButton() {
    if (_adManager == nullptr) {
        return;
    }
    // The callback can outlive the booster, so it holds a weak reference and tests it before
    // touching `this`.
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
    // Hiding alone would not last: the next loaded video or the shop's closing would show the
    // button again without this flag.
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
    if (_analytics != nullptr) {
        // Without preferences the event still goes out, with level 0.
        send(*_analytics, _preferences != nullptr ? _preferences->GetLevelIndex() : 0);
    }
}

} // namespace game
