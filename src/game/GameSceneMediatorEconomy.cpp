// GameSceneMediator: the handlers of spending, upgrades and the shop (the level cycle is in
// GameSceneMediator.cpp, the skins' in GameSceneMediatorSkins.cpp). Each ends with the progress
// record saved, except UseCoin, whose change the preferences store writes itself, and
// OnToggleShopPanel, which changes no record.

#include "game/GameScene.h"
#include "game/GameSceneMediator.h"
#include "game/entities/FallAndBreakableObjectSetter.h"
#include "game/entities/FallObjectSkinController.h"
#include "game/save/FallObjectInitialState.h"
#include "game/signals/ChangeUsedFallObjectSignal.h"
#include "game/signals/EnableProductOwnershipSignal.h"
#include "game/signals/NumberOfAdsWatchedChangedSignal.h"
#include "game/signals/ToggleShopSignal.h"
#include "game/views/GameView.h"
#include "game/views/MassText.h"

namespace game {

void GameSceneMediator::UseCoin(std::int32_t coin) {
    GameView& gameView = _scene->GetGameView();
    gameView.SaveCoins(-coin);
    gameView.UpdateCoins();
    // The market's prices and buttons are refreshed here with the market.
}

void GameSceneMediator::UpgradeMass(FallObjectInitialState& fallObjectInitialState) {
    fallObjectInitialState.fakeMass += 1.0f;
    _saver.SaveFallObjectInitialState(fallObjectInitialState);
    _scene->GetFallAndBreakableObjectSetter().SetObjects();
    // The market's prices and buttons are refreshed here with the market.
    if (_scene->GetGameView().MassText != nullptr) {
        _scene->GetGameView().MassText->UpdateMass();
    }
}

void GameSceneMediator::UpgradeSpeed() {
    State().speed += 1.0f;
    SaveState();
    _scene->GetFallAndBreakableObjectSetter().SetObjects();
}

void GameSceneMediator::Income() {
    _scene->GetFallAndBreakableObjectSetter().Income();
    SaveState();
}

void GameSceneMediator::EnableProductOwnership(const EnableProductOwnershipSignal& signal) {
    _scene->GetFallObjectSkinController().EnableProductOwnership(signal.ProductId);
    State().hasProductSaveDataList.push_back(HasProductSaveData{signal.ProductId});
    SaveState();
}

void GameSceneMediator::ChangeBallMaterial(const ChangeUsedFallObjectSignal& signal) {
    ChangeBallMaterial(signal.ProductId);
}

void GameSceneMediator::OnToggleShopPanel(const ToggleShopSignal& signal) {
    GameView& gameView = _scene->GetGameView();
    if (signal.IsActive) {
        gameView.DisableLevelPanel();
        gameView.DisableLevelStatesPanel();
    } else {
        gameView.EnableLevelPanel();
        gameView.EnableLevelStatesPanel();
    }
    // The upgrade market is hidden or shown here with the market.
}

void GameSceneMediator::OnChangedNumberOfAdsWatched(const NumberOfAdsWatchedChangedSignal& signal) {
    auto& list = State().adWatchedProductDataList;
    for (AdWatchedLegendaryProductData& record : list) {
        if (record.ProductId == signal.ProductId) {
            record.NumberOfAdsWatched = signal.NumberOfAdsWatched;
            SaveState();
            return;
        }
    }
    list.push_back(AdWatchedLegendaryProductData{signal.ProductId, signal.NumberOfAdsWatched});
    SaveState();
}

} // namespace game
