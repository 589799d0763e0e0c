#include "game/views/popups/MultiplierCoinController.h"

#include "game/entities/play/SoundController.h"

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/entities/play/SoundController.h"
#include "game/managers/AdManager.h"
#include "game/managers/EventManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/signals/NextLevelButtonPressedSignal.h"
#include "game/views/LabelFormat.h"

namespace game {

namespace {

void SetActive(engine::Button* button, bool active) {
    if (button != nullptr) {
        button->GetSceneObject().SetActive(active);
    }
}

} // namespace

void MultiplierCoinController::Inject(engine::Injector& in) {
    _adManager = &in.Resolve<AdManager>();
    _signalBus = &in.Resolve<engine::SignalBus>();
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
    _analytics = &in.Resolve<engine::AnalyticsService>();
    _sound = in.TryResolve<SoundController>();
}

void MultiplierCoinController::ShowSuccess(std::int32_t coin) {
    _isSuccess = true;
    Show(coin);
}

void MultiplierCoinController::ShowKeepTrying(std::int32_t coin) {
    _isSuccess = false;
    Show(coin);
}

void MultiplierCoinController::Show(std::int32_t coins) {
    earnedCoin = coins;
    SetActive(noThanksButton, false);
    SetActive(button, true);
    GetSceneObject().SetActive(true);
    // The pointer starts on the first area's left edge, so that is what the labels offer first.
    if (!pointerAreas.empty()) {
        ShowArea(pointerAreas.front());
    }
    if (timer == nullptr) {
        SetActive(noThanksButton, true);
        return;
    }
    timer->GetSceneObject().SetActive(false);
    engine::TweenManager& tweens = GetEngine().GetTweens();
    tweens.KillByTarget(static_cast<const void*>(timer));
    tweens.FillAmount(*timer, 0.0f, NO_THANKS_DELAY).SetEase(engine::Ease::Linear).OnComplete([this] {
        SetActive(noThanksButton, true);
    });
}

bool MultiplierCoinController::IsAdLoaded() const {
    return _adManager->IsRewardedVideoAvailable();
}

void MultiplierCoinController::Start() {
    if (button != nullptr) {
        button->AddListener([this] { OnClaimButtonClicked(); });
    }
    if (noThanksButton != nullptr) {
        noThanksButton->AddListener([this] { OnNoThanksButtonClicked(); });
    }
    StartPointer();
}

void MultiplierCoinController::StartPointer() {
    if (pointer == nullptr || pointerAreas.empty()) {
        return;
    }
    engine::Transform& transform = pointer->GetTransform();
    glm::vec3 start = transform.GetLocalPosition();
    start.x = pointerAreas.front().min;
    transform.SetLocalPosition(start);
    _pointerTween = GetEngine()
                        .GetTweens()
                        .LocalMoveX(transform, pointerAreas.back().max, SWEEP_TIME)
                        .SetEase(engine::Ease::Linear)
                        .SetLoops(-1, engine::LoopType::Yoyo)
                        .OnUpdate([this] { OnPointerMoved(); });
}

void MultiplierCoinController::OnPointerMoved() {
    const float x = pointer->GetTransform().GetLocalPosition().x;
    // Later areas win where areas overlap; an exact edge belongs to none.
    const PointerArea* under = nullptr;
    for (const PointerArea& area : pointerAreas) {
        if (x > area.min && x < area.max) {
            under = &area;
        }
    }
    if (under != nullptr) {
        ShowArea(*under);
    }
}

void MultiplierCoinController::ShowArea(const PointerArea& area) {
    _multiplier = area.multiplier;
    multipliedEarnedCoin = area.multiplier * earnedCoin;
    if (coinText != nullptr) {
        coinText->SetText(FormatLabel(COIN_FORMAT, multipliedEarnedCoin));
    }
    if (multiplierText != nullptr) {
        multiplierText->SetText(FormatLabel(CLAIM_FORMAT, area.multiplier));
    }
}

void MultiplierCoinController::OnClaimButtonClicked() {
    if (_left) {
        return;
    }
    if (_pointerTween.IsActive() && _sound != nullptr) {
        _sound->MultiplierStopped();
    }
    _pointerTween.Kill(false); // stops where it is
    if (_isSuccess) {
        EventManager::SendExtraCoinSuccessStartEvent(*_analytics, LevelIndex());
    } else {
        EventManager::SendExtraCoinKeepTryingStartEvent(*_analytics, LevelIndex());
    }
    std::weak_ptr<int> alive = _alive;
    _adManager->ShowRewarded([this, alive](RewardedAdResult result) {
        if (!alive.expired()) {
            OnRewardedAction(result);
        }
    });
}

void MultiplierCoinController::OnRewardedAction(RewardedAdResult result) {
    // Skipped and Failed pay nothing: the pointer stays stopped and the player chooses again (the
    // ad manager tells why).
    if (result != RewardedAdResult::Finished || _left) {
        return;
    }
    if (_isSuccess) {
        EventManager::SendExtraCoinSuccessCompletedEvent(*_analytics, LevelIndex());
    } else {
        EventManager::SendExtraCoinKeepTryingCompletedEvent(*_analytics, LevelIndex());
    }
    SetActive(button, false);
    _paidMultiplier = _multiplier;
    _claimed = true;
    Leave(multipliedEarnedCoin);
}

void MultiplierCoinController::OnNoThanksButtonClicked() {
    if (_left) {
        return;
    }
    Leave(earnedCoin);
}

void MultiplierCoinController::Leave(std::int32_t coins) {
    _left = true;
    engine::Transform* view = GetTransform().GetParent();
    engine::Transform* enclosing = view != nullptr ? view->GetParent() : nullptr;
    if (enclosing != nullptr) {
        enclosing->GetSceneObject().SetActive(false);
    } else if (view != nullptr) {
        view->GetSceneObject().SetActive(false);
    }
    _signalBus->Fire(NextLevelButtonPressedSignal(coins));
}

int MultiplierCoinController::LevelIndex() const {
    return _preferences->GetLevelIndex();
}

} // namespace game
