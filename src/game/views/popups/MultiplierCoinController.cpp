/*
 * Runs one coin offer from opening to exit. Show stores the coins and starts the no-thanks
 * countdown, and Start wires the buttons and sets the pointer sweeping. Each pointer move goes
 * through ShowArea, which keeps the multiplier, the multiplied coins and both labels in step. Both
 * exits end in Leave, which sets _left, and the handlers test that flag so the coins are credited
 * once. Inject has to run before any button is pressed, because the services are used without a
 * null check.
 */
#include "game/views/popups/MultiplierCoinController.h"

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
#include "game/views/popups/RewardedOffer.h"

namespace game {

void MultiplierCoinController::Inject(engine::Injector& in) {
    _offer.Inject(in);
    _sound = &in.Resolve<SoundController>();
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
    // Stored before ShowArea runs, because ShowArea multiplies this field to get the first label.
    earnedCoin = coins;
    GetSceneObject().SetActive(true);
    // The pointer starts on the first area's left edge, so that is what the labels offer first.
    if (!pointerAreas.empty()) {
        ShowArea(pointerAreas.front());
    }
    if (timer != nullptr) {
        timer->GetSceneObject().SetActive(false); // it counts unseen
    }
    RewardedOffer::StartCountdown(GetEngine(), button, noThanksButton, timer, NO_THANKS_DELAY);
}

bool MultiplierCoinController::IsAdLoaded() const {
    return _offer.IsAdLoaded();
}

void MultiplierCoinController::Start() {
    RewardedOffer::Hook(
        button, [this] { OnClaimButtonClicked(); }, noThanksButton, [this] { OnNoThanksButtonClicked(); });
    StartPointer();
}

void MultiplierCoinController::StartPointer() {
    // Front and back are read below, so an empty row must stop here; the block then works without
    // a sweep and keeps its current multiplier.
    if (pointer == nullptr || pointerAreas.empty()) {
        return;
    }
    engine::Transform& transform = pointer->GetTransform();
    glm::vec3 start = transform.GetLocalPosition();
    // Only x is replaced, so the pointer keeps its height and depth. The sweep runs from the first
    // area's min to the last area's max, which relies on the areas being ordered left to right:
    // with -300 and 300 it covers 600 units in SWEEP_TIME, then Yoyo brings it back, and -1
    // repeats this without end.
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
    // There is no break, which is what lets a later area win. With areas -100 to 0 and 0 to 100, x
    // = 0 fails both strict tests, so `under` stays null and the previous multiplier remains.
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
    // With 50 coins and a multiplier of 3 this holds 150, and the labels are built from "+{0}"
    // with 150 and "CLAIM {0}X" with 3. The fields are set even when a label is missing, since the
    // payout reads them and not the text.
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
    // Tested before Kill ends the tween, so the stop sound plays for the press that halts the
    // pointer and not for a retry after a failed video.
    if (_pointerTween.IsActive()) {
        _sound->MultiplierStopped();
    }
    _pointerTween.Kill(false); // stops where it is
    if (_isSuccess) {
        EventManager::SendExtraCoinSuccessStartEvent(_offer.Analytics(), LevelIndex());
    } else {
        EventManager::SendExtraCoinKeepTryingStartEvent(_offer.Analytics(), LevelIndex());
    }
    _offer.ShowRewarded([this](RewardedAdResult result) { OnRewardedAction(result); });
}

void MultiplierCoinController::OnRewardedAction(RewardedAdResult result) {
    // Skipped and Failed pay nothing: the pointer stays stopped and the player chooses again (the
    // ad manager tells why).
    if (result != RewardedAdResult::Finished || _left) {
        return;
    }
    if (_isSuccess) {
        EventManager::SendExtraCoinSuccessCompletedEvent(_offer.Analytics(), LevelIndex());
    } else {
        EventManager::SendExtraCoinKeepTryingCompletedEvent(_offer.Analytics(), LevelIndex());
    }
    RewardedOffer::SetShown(button, false);
    _paidMultiplier = _multiplier;
    _claimed = true;
    // The pointer has stood still since claim was pressed, so this is still the amount shown at
    // that moment.
    Leave(multipliedEarnedCoin);
}

void MultiplierCoinController::OnNoThanksButtonClicked() {
    if (_left) {
        return;
    }
    Leave(earnedCoin);
}

void MultiplierCoinController::Leave(std::int32_t coins) {
    // Set before the signal fires, so a click or video result arriving during or after the
    // listeners' work finds the popup already left.
    _left = true;
    engine::Transform* view = GetTransform().GetParent();
    // Climbs two levels to hide the whole popup and settles for the parent when there is no
    // grandparent. With neither, nothing is hidden, but the signal still carries the coins.
    engine::Transform* enclosing = view != nullptr ? view->GetParent() : nullptr;
    if (enclosing != nullptr) {
        enclosing->GetSceneObject().SetActive(false);
    } else if (view != nullptr) {
        view->GetSceneObject().SetActive(false);
    }
    _offer.Signals().Fire(NextLevelButtonPressedSignal(coins));
}

int MultiplierCoinController::LevelIndex() const {
    return _offer.LevelIndex();
}

} // namespace game
