/*
 * Runs the claim offer on top of RewardedOffer, which supplies the button hooks, the countdown,
 * the video request, the signal bus and the analytics. Show opens the offer; the claim button then
 * leads through the video's result to OnRewardedWatched, while no-thanks ends it directly. Both
 * ends go through Hide, and each fires its own signal.
 */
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
#include "game/views/popups/RewardedOffer.h"

namespace game {

void EarnSkinPopup::Inject(engine::Injector& in) {
    _offer.Inject(in);
}

void EarnSkinPopup::Start() {
    RewardedOffer::Hook(
        button, [this] { OnClickButton(); }, noThanksButton, [this] { OnClickNoThanksButtonButton(); });
}

void EarnSkinPopup::OnDestroy() {
    _offer.Forget(); // a video's result after the offer is gone does nothing
}

void EarnSkinPopup::Show(engine::SpriteRef sprite, glm::vec4 tint, const std::string& name) {
    // The backdrop is switched separately from the popup's own object, here and in Hide.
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
    RewardedOffer::StartCountdown(GetEngine(), button, noThanksButton, timer, COUNTDOWN_TIME);
}

bool EarnSkinPopup::IsAdLoaded() const {
    return _offer.IsAdLoaded();
}

void EarnSkinPopup::OnClickButton() {
    // Sent before the video is asked for, so a skipped or failed video still counts as a start.
    EventManager::SendClaimBallEndGameStartEvent(_offer.Analytics(), LevelIndex());
    _offer.ShowRewarded([this](RewardedAdResult result) { OnRewardedAction(result); });
}

void EarnSkinPopup::OnRewardedAction(RewardedAdResult result) {
    if (result == RewardedAdResult::Finished) {
        OnRewardedWatched();
    }
}

// The signal goes out last, when the offer is already hidden and the completed event sent.
void EarnSkinPopup::OnRewardedWatched() {
    RewardedOffer::SetShown(button, false);
    Hide();
    EventManager::SendClaimBallEndGameCompletedEvent(_offer.Analytics(), LevelIndex());
    _offer.Signals().Fire(EarnFallObjectSkinSignal{});
}

void EarnSkinPopup::OnClickNoThanksButtonButton() {
    // Fired before hiding, the reverse of the claim path's order.
    _offer.Signals().Fire(LoseFallObjectSkinSignal{});
    Hide();
}

void EarnSkinPopup::Hide() {
    GetSceneObject().SetActive(false);
    if (bg != nullptr) {
        bg->SetActive(false);
    }
}

int EarnSkinPopup::LevelIndex() const {
    return _offer.LevelIndex();
}

} // namespace game
