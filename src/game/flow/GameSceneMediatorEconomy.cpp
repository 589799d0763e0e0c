// GameSceneMediator: the handlers of spending, upgrades and the shop (the level cycle is in
// GameSceneMediator.cpp, the skins' in GameSceneMediatorSkins.cpp). Each ends with the progress
// record saved, except UseCoin, whose change the preferences store writes itself, and
// OnToggleShopPanel, which changes no record.

#include <algorithm>

#include "core/PopupController.h"
#include "game/data/Setting.h"
#include "game/economy/DailyReward.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/flow/GameScene.h"
#include "game/flow/GameSceneMediator.h"
#include "game/save/FallObjectInitialState.h"
#include "game/scenes/GameSceneBuilder.h"
#include "game/signals/ChangeUsedFallObjectSignal.h"
#include "game/signals/EnableProductOwnershipSignal.h"
#include "game/signals/NumberOfAdsWatchedChangedSignal.h"
#include "game/signals/ToggleShopSignal.h"
#include "game/views/GameView.h"
#include "game/views/MarketButtonController.h"
#include "game/views/MassText.h"
#include "game/views/popups/DailyRewardPopupView.h"

namespace game {

void GameSceneMediator::ShowDailyReward() {
    // No offer is the ordinary case on most level starts, and then neither the balance nor the
    // market is touched.
    const std::optional<DailyRewardOffer> offer = _dailyReward->TakeOffer(*_preferencesManager);
    if (!offer) {
        return;
    }
    // The reward is already credited, so the balance and the prices are brought up to date before
    // the popup covers them.
    _scene->GetGameView().UpdateCoins();
    RefreshMarket();
    // The length of the reward cycle is the number of tuned amounts: seven entries make a cycle of
    // 7.
    const int cycle = static_cast<int>(_scene->GetSetting().dailyRewardCoins.size());
    _scene->GetPopupController().ShowPopupView<DailyRewardPopupView>(
        GamePopupPaths::DAILY_REWARD,
        [offer, cycle](DailyRewardPopupView& popup) { popup.InitWithOffer(*offer, cycle); });
}

// With a balance of 30, a price of 50 takes 30 and a price of -5 takes 0. The inner max keeps the
// upper bound from dropping below the lower one, which std::clamp requires.
void GameSceneMediator::UseCoin(std::int32_t coin) {
    GameView& gameView = _scene->GetGameView();
    // The buyers check the balance first; should one not, the balance stops at 0 rather than
    // owing coins, and a negative price never pays the player.
    gameView.SaveCoins(-std::clamp(coin, 0, std::max(gameView.GetCoin(), 0)));
    gameView.UpdateCoins();
    RefreshMarket();
}

void GameSceneMediator::UpgradeMass(FallObjectInitialState& fallObjectInitialState) {
    fallObjectInitialState.fakeMass += 1.0f;
    // Saves the record it was handed before SetObjects applies the new mass to the level.
    _saver.SaveFallObjectInitialState(fallObjectInitialState);
    _scene->GetFallAndBreakableObjectSetter().SetObjects();
    RefreshMarket();
    // The mass text is optional in the view, as it is at level load.
    if (_scene->GetGameView().MassText != nullptr) {
        _scene->GetGameView().MassText->UpdateMass();
    }
}

void GameSceneMediator::UpgradeSpeed() {
    State().speed += 1.0f;
    SaveState();
    _scene->GetFallAndBreakableObjectSetter().SetObjects();
    RefreshMarket();
}

void GameSceneMediator::Income() {
    // The setter makes the change, so the save has to follow it.
    _scene->GetFallAndBreakableObjectSetter().Income();
    SaveState();
    RefreshMarket();
}

void GameSceneMediator::EnableProductOwnership(const EnableProductOwnershipSignal& signal) {
    // The controller is updated for this level and the record for later ones, where
    // UpdateOwnershipFallObjects reads the list back.
    _scene->GetFallObjectSkinController().EnableProductOwnership(signal.ProductId);
    State().hasProductSaveDataList.push_back(HasProductSaveData{signal.ProductId});
    SaveState();
}

void GameSceneMediator::ChangeBallMaterial(const ChangeUsedFallObjectSignal& signal) {
    // The plain id selects the private overload, which also saves the record.
    ChangeBallMaterial(signal.ProductId);
}

void GameSceneMediator::OnToggleShopPanel(const ToggleShopSignal& signal) {
    GameView& gameView = _scene->GetGameView();
    // The two branches mirror each other; a panel hidden when the shop opens must be shown again
    // in the other.
    if (signal.IsActive) {
        gameView.DisableLevelPanel();
        gameView.DisableLevelStatesPanel();
        _scene->GetMarketButtonController().DisableMarket();
    } else {
        gameView.EnableLevelPanel();
        gameView.EnableLevelStatesPanel();
        _scene->GetMarketButtonController().EnableMarket();
    }
}

void GameSceneMediator::RefreshMarket() {
    // Reads the balance at the moment of the call, so it belongs after any change of coins.
    _scene->GetMarketButtonController().SetMarketButtons(_scene->GetGameView().GetCoin());
}

void GameSceneMediator::OnChangedNumberOfAdsWatched(const NumberOfAdsWatchedChangedSignal& signal) {
    auto& list = State().adWatchedProductDataList;
    for (AdWatchedLegendaryProductData& record : list) {
        if (record.ProductId == signal.ProductId) {
            // The signal carries the new total, not an increment, so it replaces the old number: a
            // record at 2 that receives 3 becomes 3. Returning here keeps one record per product.
            record.NumberOfAdsWatched = signal.NumberOfAdsWatched;
            SaveState();
            return;
        }
    }
    // Reached when no record matches, which is the product's first watched ad on record.
    list.push_back(AdWatchedLegendaryProductData{signal.ProductId, signal.NumberOfAdsWatched});
    SaveState();
}

} // namespace game
