/*
 * Fills the failed-level popup and restarts the game scene from its button. InitWithData writes
 * the coins at once and leaves the percentage and the bar to two separate tweens, so it returns
 * before either has reached its end. The coins are display only: nothing here credits them.
 */
#include "game/views/popups/LevelFailedPopupView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Timers.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/project/ISceneManager.h"
#include "game/views/LabelFormat.h"
#include "game/views/popups/LevelFinishedPopupView.h"
#include "utils/SceneNames.h"

namespace game {

void LevelFailedPopupView::Inject(engine::Injector& in) {
    BasePopupView::Inject(in);
    _sceneManager = &in.Resolve<ISceneManager>();
}

void LevelFailedPopupView::InitWithData(std::int32_t collectedCoins, std::int32_t collapseRate) {
    if (_coinsText != nullptr) {
        _coinsText->SetText(FormatLabel(LevelFinishedPopupView::COINS_FORMAT, collectedCoins));
    }
    engine::TweenManager& tweens = GetEngine().GetTweens();
    if (engine::Text* text = _collapseRateText) {
        text->SetText(FormatLabel(LevelFinishedPopupView::PERCENT_FORMAT, 0));
        // The callback holds the label's pointer and not the popup. The target is this popup as a
        // BaseView: converting to that base first fixes which address is stored, since a void
        // pointer no longer knows its type.
        tweens
            .VirtualFloat(0.0f, static_cast<float>(collapseRate), COUNT_TIME,
                          [text](float value) {
                              // The cast drops the fraction, so 42.9 still shows as 42.
                              text->SetText(FormatLabel(LevelFinishedPopupView::PERCENT_FORMAT,
                                                        static_cast<std::int32_t>(value)));
                          })
            .SetTarget(static_cast<const void*>(static_cast<const core::BaseView*>(this)));
    }
    if (collapseSlider != nullptr) {
        collapseSlider->GetSceneObject().SetActive(true);
        // The bar takes a fraction: a collapse of 45 moves it to 0.45.
        const float value = std::min(static_cast<float>(collapseRate) / 100.0f, 100.0f);
        tweens.SliderValue(*collapseSlider, value, SLIDER_TIME).SetEase(engine::Ease::Linear);
    }
}

void LevelFailedPopupView::OnPlayAgainButtonClicked() {
    // Nothing of the level plays or fires between here and the reload.
    GetEngine().GetTweens().KillAll();
    // Timers are cancelled apart from the tweens, and both before the load is requested.
    GetEngine().GetTimers().CancelAll();
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single, {});
}

} // namespace game
