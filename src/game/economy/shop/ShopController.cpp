#include "game/economy/shop/ShopController.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/storage/SettingsStore.h"
#include "game/economy/boosters/BoosterController.h"
#include "game/economy/shop/Tab.h"
#include "game/flow/GameManager.h"
#include "game/managers/AdManager.h"
#include "game/managers/EventManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"

namespace game {

namespace {

using Type = FallObjectData::FallObjectTypes;

template <class Entry> Entry* FindEntry(std::vector<Entry>& list, std::int32_t id) {
    for (Entry& entry : list) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

template <class Entry> void CopyFromCatalogue(Entry& entry, const FallObjectData& ball) {
    entry.id = ball.id;
    entry.sprite = ball.sprite;
    entry.iconColour = ball.iconColour;
    entry.HasFallObject = ball.HasFallObject;
}

// The count of the last record for the ball; `count` as it is when there is none.
void ReadWatchedCount(std::int32_t& count, std::int32_t id,
                      const std::vector<AdWatchedLegendaryProductData>& records) {
    for (const AdWatchedLegendaryProductData& record : records) {
        if (record.ProductId == id) {
            count = record.NumberOfAdsWatched;
        }
    }
}

// One list's fill for one catalogue ball: the first entry with its id is refreshed, whatever the
// ball's class; a ball of the list's class with no entry yet gets one at the end.
template <class Entry>
void Fill(std::vector<Entry>& list, const FallObjectData& ball, Type listType,
          const std::vector<AdWatchedLegendaryProductData>* records) {
    if (Entry* entry = FindEntry(list, ball.id)) {
        CopyFromCatalogue(*entry, ball);
        if constexpr (!std::is_same_v<Entry, CommonFallObjectShopData>) {
            ReadWatchedCount(entry->NumberOfAdsWatched, ball.id, *records);
        }
        return;
    }
    if (ball.fallObjectType == listType) {
        Entry added;
        added.id = ball.id;
        added.sprite = ball.sprite;
        added.iconColour = ball.iconColour;
        added.HasFallObject = ball.HasFallObject;
        list.push_back(added);
    }
}

void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace

void ShopController::Inject(engine::Injector& in) {
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
    _analytics = in.TryResolve<engine::AnalyticsService>();
    _saver = FallObjectInitialStateSaver(in.Resolve<engine::SettingsStore>());
}

void ShopController::Start() {
    if (gameManager == nullptr || commonTab == nullptr || uniqueTab == nullptr || legendaryTab == nullptr) {
        throw std::logic_error("ShopController on '" + GetSceneObject().GetName() +
                               "': the game manager and the three tabs must be set");
    }
    FillFallObjectShopDataLists();
    ListProducts();
}

// -- lists ------------------------------------------------------------------------------------

void ShopController::FillFallObjectShopDataLists() {
    _fallObjectDataList = &gameManager->GetFallObjectDataList();
    const auto& records = gameManager->UpdateNumberOfWatchedAdData();
    for (const FallObjectData& ball : *_fallObjectDataList) {
        Fill(commonFallObjectShopDataList, ball, Type::Common, &records);
        Fill(uniqueFallObjectShopDataList, ball, Type::Unique, &records);
        Fill(legendaryFallObjectShopDataList, ball, Type::Legendary, &records);
    }
}

void ShopController::ListProducts() {
    commonTab->DestroyAllCards();
    uniqueTab->DestroyAllCards();
    legendaryTab->DestroyAllCards();
    commonTab->ListProducts(commonFallObjectShopDataList);
    uniqueTab->ListProducts(uniqueFallObjectShopDataList);
    legendaryTab->ListProducts(legendaryFallObjectShopDataList);
    const std::int32_t used = gameManager->GetUsedFallObjectSkinIndex();
    gameManager->ChangeShowroomFallObjectMesh(used);
    ChangeMarketSelectedObject(used);
}

void ShopController::ChangeMarketSelectedObject(std::int32_t productId) {
    commonTab->DisableSelectedProductFrame();
    uniqueTab->DisableSelectedProductFrame();
    legendaryTab->DisableSelectedProductFrame();
    if (_fallObjectDataList == nullptr) {
        return;
    }
    for (const FallObjectData& ball : *_fallObjectDataList) {
        if (ball.id != productId) {
            continue;
        }
        switch (ball.fallObjectType) {
        case Type::Common:
            commonTab->EnableSelectedProductFrame(productId);
            break;
        case Type::Unique:
            uniqueTab->EnableSelectedProductFrame(productId);
            break;
        case Type::Legendary:
            legendaryTab->EnableSelectedProductFrame(productId);
            break;
        }
        return;
    }
}

const CommonFallObjectShopData* ShopController::FindCommon(std::int32_t id) const {
    for (const CommonFallObjectShopData& entry : commonFallObjectShopDataList) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

// -- panel ------------------------------------------------------------------------------------

void ShopController::ToggleShopPanel() {
    const bool wasShown = IsShopOpen();
    const bool open = !wasShown;
    SetActive(shopPanel, open);
    SetActive(shopButton, !open);
    gameManager->OnToggleShopPanel(open);
    if (open) {
        ListProducts();
        commonTab->EnableShowcase();
    }
    for (BoosterController* booster : changeStatusObjectList) {
        if (booster != nullptr) {
            booster->SetIsInShop(open);
        }
    }
}

bool ShopController::IsShopOpen() const {
    return shopPanel != nullptr && shopPanel->IsActiveSelf();
}

void ShopController::DisableAllTabs() {
    commonTab->DisableShowcase();
    uniqueTab->DisableShowcase();
    legendaryTab->DisableShowcase();
}

void ShopController::Enable() {
    GetSceneObject().SetActive(true);
}

void ShopController::Disable() {
    GetSceneObject().SetActive(false);
}

// -- card taps --------------------------------------------------------------------------------

void ShopController::OnClickCommonProductButton(std::int32_t productId) {
    CommonFallObjectShopData* entry = FindEntry(commonFallObjectShopDataList, productId);
    if (entry == nullptr) {
        return;
    }
    _selectedProductId = productId;
    ChangeMarketSelectedObject(productId);
    if (entry->HasFallObject) {
        gameManager->ChangeUsedFallObject(productId);
        commonTab->DisableButtonUnlockButton();
    } else if (gameManager->CanBuy(entry->price)) {
        commonTab->EnableButtonUnlockButton();
    } else {
        commonTab->DisableButtonUnlockButton();
    }
    commonTab->SetPriceToUnlockButton(entry->price);
    gameManager->ChangeShowroomFallObjectMesh(productId);
}

void ShopController::OnClickUniqueProductButton(std::int32_t productId) {
    UniqueFallObjectShopData* entry = FindEntry(uniqueFallObjectShopDataList, productId);
    if (entry == nullptr) {
        return;
    }
    _selectedProductId = productId;
    ChangeMarketSelectedObject(productId);
    if (!entry->HasFallObject) {
        return;
    }
    gameManager->ChangeShowroomFallObjectMesh(productId);
    if (entry->NumberOfAdsWatched == UniqueFallObjectShopData::NumberOfAdsToWatch) {
        gameManager->ChangeUsedFallObject(productId);
    }
}

void ShopController::OnClickLegendaryProductButton(std::int32_t productId) {
    LegendaryFallObjectShopData* entry = FindEntry(legendaryFallObjectShopDataList, productId);
    if (entry == nullptr) {
        return;
    }
    _selectedProductId = productId;
    ChangeMarketSelectedObject(productId);
    if (entry->HasFallObject) {
        gameManager->ChangeUsedFallObject(productId);
    }
    gameManager->ChangeShowroomFallObjectMesh(productId);
}

// -- buying and unlocking ---------------------------------------------------------------------

void ShopController::OnClickCommonProductUnlockButton(std::int32_t selectedProductId) {
    const CommonFallObjectShopData* entry = FindEntry(commonFallObjectShopDataList, selectedProductId);
    if (entry == nullptr || !gameManager->CanBuy(entry->price)) {
        return;
    }
    const std::int32_t id = entry->id;
    const std::int32_t price = entry->price;
    const std::int32_t balance = _preferences->GetCoins();
    if (_analytics != nullptr) {
        EventManager::SendTransactionEvent(*_analytics, COMMON_BALL_TRANSACTION + std::to_string(id),
                                           LevelIndex(), balance, std::int64_t{balance} - price,
                                           EventManager::TransactionSourceShop);
    }
    {
        // The payment, the ownership and the ball in use reach the file in one commit.
        auto transaction = _saver.BeginTransaction();
        gameManager->SpendMoney(price);
        gameManager->EnableProductOwnership(id);
        gameManager->ChangeUsedFallObject(id);
    }
    commonTab->DisableButtonUnlockButton();
    FillFallObjectShopDataLists();
    ListProducts();
}

void ShopController::OnClickUniqueProductWatchAdButton(std::int32_t productId) {
    if (FindEntry(uniqueFallObjectShopDataList, productId) == nullptr) {
        return;
    }
    _selectedProductId = productId;
    ChangeMarketSelectedObject(productId);
    if (adManager == nullptr || !adManager->IsRewardedVideoAvailable()) {
        return;
    }
    if (_analytics != nullptr) {
        EventManager::SendClaimBallStoreStartEvent(*_analytics, LevelIndex());
    }
    ShowRewardedVideo(&ShopController::OnUniqueRewarded);
}

void ShopController::OnClickLegendaryProductWatchAdButton(std::int32_t productId) {
    const LegendaryFallObjectShopData* entry = FindEntry(legendaryFallObjectShopDataList, productId);
    if (entry == nullptr) {
        return;
    }
    _selectedProductId = productId;
    ChangeMarketSelectedObject(productId);
    if (entry->HasFallObject || adManager == nullptr || !adManager->IsRewardedVideoAvailable()) {
        return;
    }
    if (_analytics != nullptr) {
        EventManager::SendClaimBallLegendStartEvent(*_analytics, LevelIndex());
    }
    ShowRewardedVideo(&ShopController::OnLegendaryRewarded);
}

void ShopController::ShowRewardedVideo(void (ShopController::*onResult)(RewardedAdResult)) {
    std::weak_ptr<bool> alive = _alive;
    adManager->ShowRewarded([this, alive, onResult](RewardedAdResult result) {
        if (!alive.expired()) {
            (this->*onResult)(result);
        }
    });
    // At once, without waiting for the video.
    FillFallObjectShopDataLists();
    ListProducts();
}

void ShopController::OnUniqueRewarded(RewardedAdResult result) {
    if (result != RewardedAdResult::Finished) {
        return;
    }
    if (_analytics != nullptr) {
        EventManager::SendClaimBallStoreCompletedEvent(*_analytics, LevelIndex());
    }
    if (UniqueFallObjectShopData* entry = FindEntry(uniqueFallObjectShopDataList, _selectedProductId)) {
        CountFinishedVideo(entry->id, entry->NumberOfAdsWatched,
                           UniqueFallObjectShopData::NumberOfAdsToWatch);
    }
    FillFallObjectShopDataLists();
    ListProducts();
}

void ShopController::OnLegendaryRewarded(RewardedAdResult result) {
    if (result != RewardedAdResult::Finished) {
        return;
    }
    if (_analytics != nullptr) {
        EventManager::SendClaimBallLegendCompletedEvent(*_analytics, LevelIndex());
    }
    if (LegendaryFallObjectShopData* entry = FindEntry(legendaryFallObjectShopDataList, _selectedProductId)) {
        CountFinishedVideo(entry->id, entry->NumberOfAdsWatched, entry->numberOfAdsToWatch);
    }
    FillFallObjectShopDataLists();
    ListProducts();
}

void ShopController::CountFinishedVideo(std::int32_t id, std::int32_t& watched, std::int32_t toWatch) {
    // The count, and the unlock and the ball in use it may bring, in one commit.
    auto transaction = _saver.BeginTransaction();
    watched += 1;
    const std::int32_t count = watched;
    gameManager->OnChangedNumberOfAdsWatched(id, count);
    // Equality only: a count past the number to watch unlocks nothing more.
    if (count == toWatch) {
        gameManager->EnableProductOwnership(id);
        gameManager->ChangeUsedFallObject(id);
    }
}

std::int32_t ShopController::LevelIndex() const {
    return _preferences->GetLevelIndex();
}

} // namespace game
