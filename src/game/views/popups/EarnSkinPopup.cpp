#include "game/views/popups/EarnSkinPopup.h"

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/managers/AdManager.h"
#include "game/managers/EventManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/signals/EarnFallObjectSkinSignal.h"
#include "game/signals/LoseFallObjectSkinSignal.h"

namespace game {

namespace {

void SetActive(engine::Button* button, bool active) {
    if (button != nullptr) {
        button->GetSceneObject().SetActive(active);
    }
}

} // namespace

void EarnSkinPopup::Inject(engine::Injector& in) {
    _adManager = &in.Resolve<AdManager>();
    _signalBus = &in.Resolve<engine::SignalBus>();
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
    _analytics = &in.Resolve<engine::AnalyticsService>();
}

void EarnSkinPopup::Start() {
    if (button != nullptr) {
        button->AddListener([this] { OnClickButton(); });
    }
    if (noThanksButton != nullptr) {
        noThanksButton->AddListener([this] { OnClickNoThanksButtonButton(); });
    }
}

void EarnSkinPopup::OnDestroy() {
    *_self = nullptr;
}

void EarnSkinPopup::Show(engine::SpriteRef sprite, glm::vec4 tint, const std::string& name) {
    SetActive(noThanksButton, false);
    SetActive(button, true);
    if (bg != nullptr) {
        bg->SetActive(true);
    }
    if (skinImage != nullptr) {
        skinImage->SetSprite(std::move(sprite));
        skinImage->SetColor(tint);
    }
    if (skinName != nullptr) {
        skinName->SetText(name);
    }
    GetSceneObject().SetActive(true);
    if (timer == nullptr) {
        SetActive(noThanksButton, true);
        return;
    }
    engine::TweenManager& tweens = GetEngine().GetTweens();
    tweens.KillByTarget(static_cast<const void*>(timer));
    tweens.FillAmount(*timer, 0.0f, COUNTDOWN_TIME).SetEase(engine::Ease::Linear).OnComplete([this] {
        SetActive(noThanksButton, true);
    });
}

bool EarnSkinPopup::IsAdLoaded() const {
    return _adManager->IsRewardedVideoAvailable();
}

void EarnSkinPopup::OnClickButton() {
    EventManager::SendClaimBallEndGameStartEvent(*_analytics, LevelIndex());
    std::weak_ptr<EarnSkinPopup*> self = _self;
    _adManager->ShowRewarded([self](RewardedAdResult result) {
        if (auto alive = self.lock(); alive && *alive != nullptr) {
            (*alive)->OnRewardedAction(result);
        }
    });
}

void EarnSkinPopup::OnRewardedAction(RewardedAdResult result) {
    if (result == RewardedAdResult::Finished) {
        OnRewardedWatched();
    }
}

void EarnSkinPopup::OnRewardedWatched() {
    SetActive(button, false);
    Hide();
    EventManager::SendClaimBallEndGameCompletedEvent(*_analytics, LevelIndex());
    _signalBus->Fire(EarnFallObjectSkinSignal{});
}

void EarnSkinPopup::OnClickNoThanksButtonButton() {
    _signalBus->Fire(LoseFallObjectSkinSignal{});
    Hide();
}

void EarnSkinPopup::Hide() {
    GetSceneObject().SetActive(false);
    if (bg != nullptr) {
        bg->SetActive(false);
    }
}

int EarnSkinPopup::LevelIndex() const {
    return _preferences->GetLevelIndex();
}

} // namespace game
