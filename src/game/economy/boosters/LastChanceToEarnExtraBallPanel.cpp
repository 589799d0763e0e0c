/*
 * Runs the end-of-level offer of one more ball. ShowExtraBallUI opens the panel and starts the
 * countdown, whose end swaps the watch button for the refusal button. A watched video goes through
 * the inherited reward steps, then closes the panel. Two flags are kept apart: the inherited one
 * governs the watch button, while _isNotUsed records whether the ball was taken.
 */
#include "game/economy/boosters/LastChanceToEarnExtraBallPanel.h"

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/entities/play/FinishController.h"
#include "game/managers/EventManager.h"

namespace game {

void LastChanceToEarnExtraBallPanel::Inject(engine::Injector& in) {
    ExtraBallController::Inject(in);
    _finishController = in.TryResolve<FinishController>();
}

bool LastChanceToEarnExtraBallPanel::IsOfferDue(std::int32_t levelFailCounter, std::int32_t everyFailCount) {
    // With an offer every 3 fails, counts 3 and 6 are due and 4 is not. Zero needs its own test
    // because 0 % 3 is also 0, and a zero divisor must be ruled out before the remainder is taken.
    return levelFailCounter != 0 && everyFailCount != 0 && levelFailCounter % everyFailCount == 0;
}

bool LastChanceToEarnExtraBallPanel::CanOpenPanel() const {
    return IsAdLoaded() && _isNotUsed;
}

void LastChanceToEarnExtraBallPanel::ShowExtraBallUI() {
    SetActive(lastChanceToEarnExtraBallPanel, true);
    if (noThanksButton != nullptr) {
        noThanksButton->GetSceneObject().SetActive(false);
    }
    // ShowButton skips the checks for a ready video and an unused booster; CanOpenPanel is where
    // readiness is tested.
    ShowButton();
    SetActive(bg, true);
    if (timer == nullptr) {
        return;
    }
    // Linear easing keeps the fill in step with the time left: from a full timer, 0.6 remains
    // after 2 of the 5 seconds.
    GetEngine()
        .GetTweens()
        .FillAmount(*timer, 0.0f, OFFER_SECONDS)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            // The offer is over for good: a video that loads later must not bring the button back.
            Use();
            HideButton();
            if (noThanksButton != nullptr) {
                noThanksButton->GetSceneObject().SetActive(true);
            }
        });
}

void LastChanceToEarnExtraBallPanel::FirstFrameSetUp() {
    // The base class binds the watch button; an override that left this out would leave it dead.
    ExtraBallController::FirstFrameSetUp();
    if (noThanksButton != nullptr) {
        noThanksButton->AddListener([this] { OnClickNoThanksButtonButton(); });
    }
}

void LastChanceToEarnExtraBallPanel::OnClickButton() {
    ExtraBallController::OnClickButton();
    SendEvent(&EventManager::SendExtraBallEndGameStartEvent);
}

void LastChanceToEarnExtraBallPanel::OnRewardedWatched() {
    ExtraBallController::OnRewardedWatched();
    SetActive(lastChanceToEarnExtraBallPanel, false);
    SetActive(bg, false);
    if (extraBallInGame != nullptr) {
        // This only retires the in-game booster; the single added ball came from the inherited
        // call above.
        extraBallInGame->UseAndHideButton();
    }
    _isNotUsed = false;
    SendEvent(&EventManager::SendExtraBallEndGameCompletedEvent);
}

void LastChanceToEarnExtraBallPanel::OnClickNoThanksButtonButton() {
    // The background stays while the level ends.
    SetActive(lastChanceToEarnExtraBallPanel, false);
    if (_finishController != nullptr) {
        _finishController->Finish();
    }
}

void LastChanceToEarnExtraBallPanel::SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace game
