/*
 * Passes requests from other code to the scene's components or onto the signal bus. Reads go
 * straight to the bound components and the preferences, while purchases, ball changes, ad counts
 * and the shop toggle are fired as signals; the extra ball and fever mode call the level setter
 * directly. Inject must run before anything is fired or CanBuy is asked. The showroom and camera
 * may be null, but the other scene pointers are used unchecked and must be set.
 */
#include "game/flow/GameManager.h"

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/economy/shop/ShowroomEntity.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/camera/CameraEntity.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/signals/ChangeUsedFallObjectSignal.h"
#include "game/signals/EnableProductOwnershipSignal.h"
#include "game/signals/NumberOfAdsWatchedChangedSignal.h"
#include "game/signals/ToggleShopSignal.h"
#include "game/signals/UseCoinSignal.h"

namespace game {

void GameManager::Inject(engine::Injector& in) {
    _signalBus = &in.Resolve<engine::SignalBus>();
    _hyperCasualPreferencesManager = &in.Resolve<IHyperCasualPreferencesManager>();
}

std::int32_t GameManager::GetUsedFallObjectSkinIndex() const {
    return fallObjectInitialState->usedFallObjectSkinIndex;
}

// The method is const, yet the list it returns can be changed, and edits made through the
// reference reach the controller's data.
std::vector<FallObjectData>& GameManager::GetFallObjectDataList() const {
    return fallObjectSkinController->GetFallObjectDataList();
}

void GameManager::IncreaseBallCount() {
    fallAndBreakableObjectSetter->IncreaseBallCount();
}

void GameManager::UseFeverMode() {
    fallAndBreakableObjectSetter->UseFeverMode();
}

void GameManager::ChangeUsedFallObject(std::int32_t productId) {
    ChangeUsedFallObjectSignal signal;
    signal.ProductId = productId;
    _signalBus->Fire(signal);
}

bool GameManager::CanBuy(std::int32_t price) const {
    // A balance equal to the price is enough: 100 coins buy an item of 100. Nothing is deducted or
    // reserved.
    return _hyperCasualPreferencesManager->GetCoins() >= price;
}

// Does not look at the balance, so callers ask CanBuy first.
void GameManager::SpendMoney(std::int32_t price) {
    _signalBus->Fire(UseCoinSignal(price));
}

void GameManager::EnableProductOwnership(std::int32_t productId) {
    EnableProductOwnershipSignal signal;
    signal.ProductId = productId;
    _signalBus->Fire(signal);
}

void GameManager::OnToggleShopPanel(bool isActive) {
    ToggleShopSignal signal;
    signal.IsActive = isActive;
    // The signal goes out before the camera switches, and also when there is no camera entity.
    _signalBus->Fire(signal);
    if (cameraEntity != nullptr) {
        cameraEntity->Swap(isActive ? CameraEntity::CameraType::ShopCamera
                                    : CameraEntity::CameraType::MainCamera);
    }
}

void GameManager::ChangeShowroomFallObjectMesh(std::int32_t productId) {
    const FallObjectData* ball = fallObjectSkinController->GetFallObjectData(productId);
    // Model and name change together or not at all, so a ball without a model leaves the previous
    // one on show under its own name.
    if (ball != nullptr && ball->model != nullptr && showroomEntity != nullptr) {
        showroomEntity->ChangeFallObjectMesh(*ball->model);
        showroomEntity->ShowName(ball->name);
    }
}

void GameManager::OnChangedNumberOfAdsWatched(std::int32_t selectedProductId,
                                              std::int32_t numberOfAdsWatched) {
    NumberOfAdsWatchedChangedSignal signal;
    signal.ProductId = selectedProductId;
    signal.NumberOfAdsWatched = numberOfAdsWatched;
    _signalBus->Fire(signal);
}

// Updates nothing itself: the caller edits the list through the reference, which is valid only as
// long as the record component lives.
std::vector<AdWatchedLegendaryProductData>& GameManager::UpdateNumberOfWatchedAdData() const {
    return fallObjectInitialState->adWatchedProductDataList;
}

} // namespace game
