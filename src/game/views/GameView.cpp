/*
 * Shows the stored balance and level number, and switches the panels around them. Inject must run
 * before OnInit, which reads the injected record and tuning at once. A balance change goes through
 * UpdateCoins, which either writes the label directly or starts a tween that feeds StepCount; both
 * ways end in ShowCoins, which keeps _shown equal to the label's number.
 */
#include "game/views/GameView.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/data/Setting.h"
#include "game/economy/shop/ShopController.h"
#include "game/entities/play/SoundController.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/views/CoinsShown.h"
#include "game/views/popups/RateUsView.h"

namespace game {

namespace {

// Accepts null, so a scene may leave a panel out and the calls for it do nothing.
void SetActive(engine::SceneObject* panel, bool active) {
    if (panel != nullptr) {
        panel->SetActive(active);
    }
}

} // namespace

void GameView::Inject(engine::Injector& in) {
    BaseView::Inject(in);
    _preferencesManager = &in.Resolve<IHyperCasualPreferencesManager>();
    _coinsShown = &in.Resolve<CoinsShown>();
    _sound = &in.Resolve<SoundController>();
    _setting = &in.Resolve<Setting>("setting");
}

void GameView::OnInit() {
    UpdateCoins();
    InitializeLevelIndex();
}

void GameView::UpdateCoins() {
    const std::int64_t target = GetCoin();
    // Restarting towards the same target would begin the easing again and stretch the count.
    if (IsCountingCoins() && _countTo == target) {
        return; // already on its way there
    }
    // This view's own number comes first; the run's number serves only until the view has shown
    // one.
    std::optional<std::int64_t> from = _shown;
    if (!from && _coinsShown->coins) {
        from = *_coinsShown->coins;
    }
    // A reload in the middle of the count does not count the same coins again.
    _coinsShown->coins = static_cast<std::int32_t>(target);
    // Stops the old count where it is instead of jumping to its end. If a count from 100 to 150
    // has reached 120 when the balance becomes 180, the new one runs from 120 to 180.
    _countTween.Kill(false);
    const float time = _setting->coinCountUp ? _setting->coinCountUpTime : 0.0f;
    if (!from || *from >= target || time <= 0.0f || _coinsText == nullptr) {
        ShowCoins(target);
        return;
    }
    _countFrom = *from;
    _countTo = target;
    _countProgress = 0.0f;
    // In a new scene the label has no number yet, so it gets the starting one before the first
    // tween step.
    ShowCoins(_countFrom);
    _countTween =
        GetEngine()
            .GetTweens()
            .ToFloat([this] { return _countProgress; }, [this](float v) { StepCount(v); }, 1.0f, time)
            .SetEase(engine::Ease::OutQuad)
            .SetTarget(this)
            .OnComplete([this] {
                ShowCoins(_countTo);
                _sound->CoinTick();
            });
}

void GameView::StepCount(float progress) {
    _countProgress = progress;
    // The fraction is cut off: from 100 to 175 at progress 0.5 gives 137. Working in double keeps
    // large balances more exact than float would.
    const auto shown =
        _countFrom + static_cast<std::int64_t>(static_cast<double>(_countTo - _countFrom) * progress);
    // Several frames can give the same whole number, so the tick sounds only when it changes.
    if (shown != _shown && progress < 1.0f) {
        _sound->CoinTick(); // the last step is the completion's
    }
    ShowCoins(shown);
}

void GameView::ShowCoins(std::int64_t coins) {
    _shown = coins;
    if (_coinsText != nullptr) {
        _coinsText->SetText(std::to_string(coins));
    }
}

void GameView::InitializeLevelIndex() {
    if (_levelText != nullptr) {
        _levelText->SetText(std::to_string(_preferencesManager->GetLevelIndex()));
    }
}

void GameView::SaveCoins(int coins) {
    _preferencesManager->IncreaseCoins(coins);
}

int GameView::GetCoin() const {
    return _preferencesManager->GetCoins();
}

void GameView::ShowFailedCollapse(int reached, int needed) {
    if (failNotice == nullptr || failNoticeText == nullptr) {
        return;
    }
    // Works on a copy, so the format keeps its placeholders for the next call.
    std::string text = failNoticeFormat;
    const auto replace = [&text](const std::string& key, int value) {
        // Only the first occurrence is replaced, and a translation without the key is left as it
        // is. With 42 and 60 the default format becomes "42% of 60%".
        if (const auto at = text.find(key); at != std::string::npos) {
            text.replace(at, key.size(), std::to_string(value));
        }
    };
    replace("{reached}", reached);
    replace("{needed}", needed);
    failNoticeText->SetText(text);
    failNotice->SetActive(true);
}

void GameView::CloseGameView() {
    GetSceneObject().SetActive(false);
}

void GameView::DisableLevelPanel() {
    SetActive(levelPanel, false);
}

void GameView::EnableLevelPanel() {
    SetActive(levelPanel, true);
}

void GameView::DisableLevelStatesPanel() {
    SetActive(levelStates, false);
}

void GameView::EnableLevelStatesPanel() {
    SetActive(levelStates, true);
}

void GameView::DisableBoosterPanel() {
    SetActive(boosterPanel, false);
}

void GameView::EnableBoosterPanel() {
    SetActive(boosterPanel, true);
}

void GameView::DisableShop() {
    if (shopController != nullptr) {
        shopController->Disable();
    }
}

void GameView::EnableShop() {
    if (shopController != nullptr) {
        shopController->Enable();
    }
}

void GameView::ShowRateUs(std::function<void()> action) {
    if (rateUs == nullptr) {
        // Unlike the optional panels, a missing one is an error here, since the caller's action
        // would otherwise be dropped silently.
        throw std::logic_error("GameView on '" + GetSceneObject().GetName() + "': no rate-us panel was set");
    }
    rateUs->Show(std::move(action));
}

} // namespace game
