/*
 * Fills the end-of-level popup, animates its numbers and bars, and reports the player's exit. Each
 * form's entry point sets the labels and bars, then picks the way out and the header; the form
 * with the skin bar also decides what happens to a completed skin. earnedCoin carries the coins
 * from filling to the next-level click. Inject has to come first, since the coin count reads the
 * tuning and the exits use the signal bus.
 */
#include "game/views/popups/LevelFinishedPopupView.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/log/DebugLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/Setting.h"
#include "game/entities/play/SoundController.h"
#include "game/signals/CompleteSkinPiecesSignal.h"
#include "game/signals/LoseFallObjectSkinSignal.h"
#include "game/signals/NextLevelButtonPressedSignal.h"
#include "game/views/LabelFormat.h"
#include "game/views/popups/EarnSkinPopup.h"
#include "game/views/popups/MultiplierCoinController.h"

namespace game {

namespace {

// Scene references may be unset, so a null object is skipped. This overload is preferred for a
// plain scene object; the template below serves components such as sliders, switching the object
// they sit on.
void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

template <class C> void SetActive(C* component, bool active) {
    if (component != nullptr) {
        component->GetSceneObject().SetActive(active);
    }
}

} // namespace

void LevelFinishedPopupView::Inject(engine::Injector& in) {
    BasePopupView::Inject(in);
    _signalBus = &in.Resolve<engine::SignalBus>();
    // The log is optional and stays null when it is not bound; the other lookups here are
    // required.
    _log = in.TryResolve<engine::DebugLog>();
    _setting = &in.Resolve<Setting>("setting");
    _sound = &in.Resolve<SoundController>();
}

void LevelFinishedPopupView::InitWithData(std::int32_t collectedCoins, std::int32_t collapseRate,
                                          float skinProgressStart, float skinProgress,
                                          std::int32_t ballNextSkin) {
    _isSuccessForm = true;
    // Capped before both uses: a collapse of 130 counts up to 100 and moves the bar to 1.0.
    collapseRate = std::min(collapseRate, 100);
    CountUp(_collapseRateText, 0, collapseRate);
    // Progress fractions become whole percentages with the remainder dropped: 0.375 shows as 37.
    CountUp(_skinProgressText, static_cast<std::int32_t>(skinProgressStart * 100.0f),
            static_cast<std::int32_t>(skinProgress * 100.0f));
    ShowCoins(collectedCoins);
    // Has to come before RunSkinSlider, which hands the picture, tint and name set here on to the
    // claim offer.
    SetSkinSliderPictures(ballNextSkin);
    UpdateCollapseSlider(static_cast<float>(collapseRate) / 100.0f);
    RunSkinSlider(skinProgressStart, skinProgress);
    earnedCoin = collectedCoins;
    ShowWaysOut(true, collectedCoins);
    ShowHeader(true);
}

void LevelFinishedPopupView::InitWithData(std::int32_t collectedCoins, std::int32_t collapseRate) {
    // Not cut at 100 here: a failed attempt shows what it reached.
    InitWithoutSkinBar(false, collectedCoins, collapseRate);
}

// Capped at 100 like the other won form, unlike the failed one.
void LevelFinishedPopupView::InitWonWithoutSkin(std::int32_t collectedCoins, std::int32_t collapseRate) {
    InitWithoutSkinBar(true, collectedCoins, std::min(collapseRate, 100));
}

void LevelFinishedPopupView::InitWithoutSkinBar(bool success, std::int32_t collectedCoins,
                                                std::int32_t collapseRate) {
    _isSuccessForm = success;
    CountUp(_collapseRateText, 0, collapseRate);
    ShowCoins(collectedCoins);
    // Hides the bar in case the template or an earlier filling left it on.
    SetActive(skinSlider, false);
    UpdateCollapseSlider(static_cast<float>(collapseRate) / 100.0f);
    earnedCoin = collectedCoins;
    ShowWaysOut(success, collectedCoins);
    ShowHeader(success);
}

void LevelFinishedPopupView::ShowCoins(std::int32_t coins) {
    if (_coinsText == nullptr) {
        return;
    }
    // A switched-off count is treated as a zero duration, so one test below covers both settings.
    // Zero or negative coins also skip the animation and its ticks.
    const float time = _setting->coinCountUp ? _setting->coinCountUpTime : 0.0f;
    if (time <= 0.0f || coins <= 0) {
        _coinsText->SetText(FormatLabel(COINS_FORMAT, coins));
        return;
    }
    engine::Text* text = _coinsText;
    SoundController* sound = _sound;
    text->SetText(FormatLabel(COINS_FORMAT, 0));
    // Holds the last number shown. It is shared so that it outlives this call and copies of the
    // callback work on the same value.
    auto shown = std::make_shared<std::int32_t>(0);
    GetEngine()
        .GetTweens()
        .VirtualFloat(0.0f, static_cast<float>(coins), time,
                      [text, sound, shown](float value) {
                          const auto now = static_cast<std::int32_t>(value);
                          // Ticks on a change of the whole number: going from 3.2 to 3.9 is
                          // silent, reaching 4.1 ticks once. A frame that jumps from 3 to 9 also
                          // ticks once, not six times.
                          if (now != *shown) {
                              sound->CoinTick();
                          }
                          *shown = now;
                          text->SetText(FormatLabel(COINS_FORMAT, now));
                      })
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(static_cast<const void*>(static_cast<const core::BaseView*>(this)))
        .OnComplete([text, sound, coins] {
            // Writes the exact total, whatever the last truncated step showed, and plays the
            // closing tick.
            text->SetText(FormatLabel(COINS_FORMAT, coins));
            sound->CoinTick(true);
        });
}

void LevelFinishedPopupView::UpdateCollapseSlider(float value) {
    if (collapseSlider == nullptr) {
        return;
    }
    value = std::min(value, 100.0f);
    collapseSlider->GetSceneObject().SetActive(true);
    GetEngine().GetTweens().SliderValue(*collapseSlider, value, SLIDER_TIME).SetEase(engine::Ease::Linear);
}

void LevelFinishedPopupView::OnNextLevelButtonClicked() {
    // A second click, or one after the multiplier has been used to leave, must not fire the signal
    // again, as it carries the coins to credit.
    if (HasLeft()) {
        return;
    }
    // Set before the signal fires, so a listener that asks HasLeft already gets true.
    _left = true;
    // Hides the parent object when there is one, so whatever else sits under it goes too; a popup
    // without a parent hides itself.
    engine::Transform* parent = GetTransform().GetParent();
    SetActive(parent != nullptr ? &parent->GetSceneObject() : &GetSceneObject(), false);
    _signalBus->Fire(NextLevelButtonPressedSignal(earnedCoin));
}

bool LevelFinishedPopupView::HasLeft() const {
    return _left || (multiplierCoinController != nullptr && multiplierCoinController->HasLeft());
}

// Shows the starting value at once, then the tween rewrites the label with truncated whole
// percentages. The callback keeps the label's pointer, not the popup.
void LevelFinishedPopupView::CountUp(engine::Text* text, std::int32_t from, std::int32_t to) {
    if (text == nullptr) {
        return;
    }
    text->SetText(FormatLabel(PERCENT_FORMAT, from));
    // The library's default ease, as every count of the game's panels.
    GetEngine()
        .GetTweens()
        .VirtualFloat(static_cast<float>(from), static_cast<float>(to), COUNT_TIME,
                      [text](float value) {
                          text->SetText(FormatLabel(PERCENT_FORMAT, static_cast<std::int32_t>(value)));
                      })
        .SetTarget(static_cast<const void*>(static_cast<const core::BaseView*>(this)));
}

void LevelFinishedPopupView::SetSkinSliderPictures(std::int32_t skinIndex) {
    // A skin without pictures of its own keeps the bar's current ones.
    if (skinIndex < 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(skinIndex);
    // Each list is checked against the index on its own, so a short one leaves just its own part
    // of the bar unchanged. The tint is applied only together with a new fill picture.
    if (skinSliderFiller != nullptr && index < skinSliderFillers.size()) {
        skinSliderFiller->SetSprite(skinSliderFillers[index]);
        if (index < skinSliderFillerColours.size()) {
            skinSliderFiller->SetColor(skinSliderFillerColours[index]);
        }
    }
    if (skinSliderFrame != nullptr && index < skinSliderFrames.size()) {
        skinSliderFrame->SetSprite(skinSliderFrames[index]);
    }
    if (skinNameText != nullptr && index < skinNames.size()) {
        skinNameText->SetText(skinNames[index]);
    }
}

void LevelFinishedPopupView::RunSkinSlider(float startValue, float value) {
    if (_log != nullptr) {
        std::ostringstream line;
        line << "SkinSlider : " << startValue << " - " << value;
        _log->Write(line.str());
    }
    if (skinSlider != nullptr) {
        skinSlider->GetSceneObject().SetActive(true);
        // The bar jumps to the progress before the level, then moves to the new one.
        skinSlider->SetValue(startValue);
        GetEngine().GetTweens().SliderValue(*skinSlider, value, SLIDER_TIME).SetEase(engine::Ease::Linear);
    }
    // Tests the final value, not the moving bar, so completion is handled at once while the bar
    // has barely started. A level that ends at 0.98 stops here; one that ends at 1.0 goes on, even
    // without a slider.
    if (value < SKIN_COMPLETE) {
        return;
    }
    _signalBus->Fire(CompleteSkinPiecesSignal{});
    // A completed skin gets either the claim offer or the immediate lose signal below, not both.
    // When the offer opens, its own buttons settle the outcome later.
    if (earnSkinPopup != nullptr && earnSkinPopup->IsAdLoaded()) {
        SetActive(skinSlider, false);
        // The offer reuses what the bar displays, so a skin without pictures of its own appears
        // with the bar's current ones. Without a filler the tint is plain white and there is no
        // picture.
        const glm::vec4 tint = skinSliderFiller != nullptr ? skinSliderFiller->GetColor() : glm::vec4(1.0f);
        earnSkinPopup->Show(skinSliderFiller != nullptr ? skinSliderFiller->GetSprite() : nullptr, tint,
                            skinNameText != nullptr ? skinNameText->GetText() : std::string());
        return;
    }
    _signalBus->Fire(LoseFallObjectSkinSignal{});
}

// Offers one exit at a time: the plain button is hidden while the multiplier is offered, and the
// multiplier is hidden when no video is loaded. Availability is read once, on filling, so a video
// that loads later does not change the choice.
void LevelFinishedPopupView::ShowWaysOut(bool success, std::int32_t collectedCoins) {
    MultiplierCoinController* multiplier = multiplierCoinController;
    if (multiplier != nullptr && multiplier->IsAdLoaded()) {
        SetActive(nextLevelButton, false);
        if (success) {
            multiplier->ShowSuccess(collectedCoins);
        } else {
            multiplier->ShowKeepTrying(collectedCoins);
        }
        return;
    }
    SetActive(multiplier, false);
    SetActive(nextLevelButton, true);
}

// Sets both headers on each call, so refilling the popup in the other form leaves no old header
// showing.
void LevelFinishedPopupView::ShowHeader(bool success) {
    SetActive(successfulHeader, success);
    SetActive(keepTryingHeader, !success);
}

} // namespace game
