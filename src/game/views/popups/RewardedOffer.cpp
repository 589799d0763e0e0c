/*
 * Gives an end-of-level offer its services, button wiring, countdown and video request. Inject
 * fills the service pointers and must come before ShowRewarded, IsAdLoaded or LevelIndex, which
 * dereference them unchecked. The static helpers need no instance and accept missing buttons. A
 * shared token ties each video callback to the life of the offer that asked for it.
 */
#include "game/views/popups/RewardedOffer.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/managers/AdManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"

namespace game {

void RewardedOffer::Inject(engine::Injector& in) {
    _adManager = &in.Resolve<AdManager>();
    _signalBus = &in.Resolve<engine::SignalBus>();
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
    _analytics = &in.Resolve<engine::AnalyticsService>();
}

void RewardedOffer::SetShown(engine::Button* button, bool shown) {
    if (button != nullptr) {
        button->GetSceneObject().SetActive(shown);
    }
}

void RewardedOffer::Hook(engine::Button* claim, std::function<void()> onClaim, engine::Button* noThanks,
                         std::function<void()> onNoThanks) {
    if (claim != nullptr) {
        claim->AddListener(std::move(onClaim));
    }
    if (noThanks != nullptr) {
        noThanks->AddListener(std::move(onNoThanks));
    }
}

void RewardedOffer::StartCountdown(engine::Engine& engine, engine::Button* claim, engine::Button* noThanks,
                                   engine::Image* timer, float seconds) {
    SetShown(noThanks, false);
    SetShown(claim, true);
    if (timer == nullptr) {
        // With no image to count down on, nothing would ever reveal the button, so it appears at
        // once.
        SetShown(noThanks, true);
        return;
    }
    engine::TweenManager& tweens = engine.GetTweens();
    // Ends a countdown still running on this image, so reopening the offer cannot have the older
    // tween reveal no-thanks too early. The image's address is the key that finds it.
    tweens.KillByTarget(static_cast<const void*>(timer));
    tweens.FillAmount(*timer, 0.0f, seconds).SetEase(engine::Ease::Linear).OnComplete([noThanks] {
        SetShown(noThanks, true);
    });
}

void RewardedOffer::ShowRewarded(std::function<void(RewardedAdResult)> onResult) {
    // The callback holds a weak reference so that it does not prolong the token's life. Once the
    // offer is destroyed or Forget is called, expired() is true and onResult, which may capture
    // the owning component, is not run.
    std::weak_ptr<bool> alive = _alive;
    _adManager->ShowRewarded([alive, onResult = std::move(onResult)](RewardedAdResult result) {
        if (!alive.expired()) {
            onResult(result);
        }
    });
}

bool RewardedOffer::IsAdLoaded() const {
    return _adManager->IsRewardedVideoAvailable();
}

int RewardedOffer::LevelIndex() const {
    return _preferences->GetLevelIndex();
}

} // namespace game
