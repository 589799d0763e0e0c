#include "game/views/GameView.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/economy/shop/ShopController.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/views/popups/RateUsView.h"

namespace game {

namespace {

void SetActive(engine::SceneObject* panel, bool active) {
    if (panel != nullptr) {
        panel->SetActive(active);
    }
}

} // namespace

void GameView::Inject(engine::Injector& in) {
    BaseView::Inject(in);
    _preferencesManager = &in.Resolve<IHyperCasualPreferencesManager>();
}

void GameView::OnInit() {
    UpdateCoins();
    InitializeLevelIndex();
}

void GameView::UpdateCoins() {
    if (_coinsText != nullptr) {
        _coinsText->SetText(std::to_string(GetCoin()));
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
    std::string text = failNoticeFormat;
    const auto replace = [&text](const std::string& key, int value) {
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
        throw std::logic_error("GameView on '" + GetSceneObject().GetName() + "': no rate-us panel was set");
    }
    rateUs->Show(std::move(action));
}

} // namespace game
