/*
 * Keeps one list of shop entries per tab in step with the ball catalogue and turns taps on cards
 * into selections, purchases and rewarded videos. A fill writes catalogue state and video counts
 * into the lists, and a listing then rebuilds the tabs' cards from them, so a change reaches the
 * cards only through a fill followed by a listing. Coins, ownership and the ball in use are
 * changed through the game manager, and the next fill reads the outcome back. Injection has to
 * come before the tap handlers, and the first fill sets the catalogue pointer that framing a card
 * searches.
 */
#include "game/economy/shop/ShopController.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/di/Container.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/Setting.h"
#include "game/economy/boosters/BoosterController.h"
#include "game/economy/shop/Tab.h"
#include "game/flow/GameManager.h"
#include "game/managers/AdManager.h"
#include "game/managers/EventManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"

namespace game {

namespace {

using Type = FallObjectData::FallObjectTypes;

// Searches in list order, so the first of several entries with one id wins. The pointer aims into
// the vector and goes stale when the list grows, so it must not be kept across a fill.
template <class Entry> Entry* FindEntry(std::vector<Entry>& list, std::int32_t id) {
    for (Entry& entry : list) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

// Only the fields that come from the catalogue are overwritten, so a common entry's price or a
// legendary entry's number of videos to watch survives each refresh.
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
        // Decided at compile time: the count is read only for the two video lists, and `records`
        // is not dereferenced for common balls.
        if constexpr (!std::is_same_v<Entry, CommonFallObjectShopData>) {
            ReadWatchedCount(entry->NumberOfAdsWatched, ball.id, *records);
        }
        // Without this return a ball of the list's class would be refreshed and then appended
        // again on each fill.
        return;
    }
    if (ball.fallObjectType == listType) {
        // Fields the catalogue does not supply, such as a common ball's price, keep the defaults
        // of the entry type. The push may move the whole vector, which ends the life of pointers
        // into it.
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

// The addresses of the resolved services are kept but not owned, so they must outlive this
// controller. The saver is default-built until it gets the settings store here, so no transaction
// may begin earlier.
void ShopController::Inject(engine::Injector& in) {
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
    _analytics = &in.Resolve<engine::AnalyticsService>();
    _saver = FallObjectInitialStateSaver(in.Resolve<engine::SettingsStore>());
    _setting = &in.Resolve<Setting>("setting");
}

// The checks come first because the fill and the listing dereference these four pointers without
// testing them. The ad manager, the panel and the shop button may stay null, as the code that uses
// them tests for it. The fill precedes the listing, which makes its cards from the filled lists.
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
    // Kept as a pointer to the game manager's list, so that ChangeMarketSelectedObject can look up
    // a ball's class between fills.
    _fallObjectDataList = &gameManager->GetFallObjectDataList();
    const auto& records = gameManager->UpdateNumberOfWatchedAdData();
    // Each ball is passed to all three lists. A unique ball without an entry, for example, matches
    // only the second type and is appended there alone.
    for (const FallObjectData& ball : *_fallObjectDataList) {
        Fill(commonFallObjectShopDataList, ball, Type::Common, &records);
        Fill(uniqueFallObjectShopDataList, ball, Type::Unique, &records);
        Fill(legendaryFallObjectShopDataList, ball, Type::Legendary, &records);
    }
}

// The ball in use decides the showroom and the frame here, so opening the panel moves both away
// from an earlier tap, while _selectedProductId still holds the tapped id.
void ShopController::ListProducts() {
    ListProducts(gameManager->GetUsedFallObjectSkinIndex());
}

// With ball 4 tapped and ball 2 in use, this lists with 4 when the tuning is on and with 2 when it
// is off.
void ShopController::ListAfterSelecting() {
    ListProducts(_setting->showroomShowsSelectedBall ? _selectedProductId
                                                     : gameManager->GetUsedFallObjectSkinIndex());
}

// The old cards must go first, since a tab places a new card by the number it already holds, and
// leftovers would push the new ones down the grid. Framing comes last because it searches the new
// cards.
void ShopController::ListProducts(std::int32_t shownId) {
    commonTab->DestroyAllCards();
    uniqueTab->DestroyAllCards();
    legendaryTab->DestroyAllCards();
    commonTab->ListProducts(commonFallObjectShopDataList);
    uniqueTab->ListProducts(uniqueFallObjectShopDataList);
    legendaryTab->ListProducts(legendaryFallObjectShopDataList);
    gameManager->ChangeShowroomFallObjectMesh(shownId);
    ChangeMarketSelectedObject(shownId);
}

// The id outlives the tap: OnRewarded and ListAfterSelecting read it later, when no id is handed
// to them.
void ShopController::SelectCard(std::int32_t productId) {
    _selectedProductId = productId;
    ChangeMarketSelectedObject(productId);
}

// All three tabs are cleared first, since the card framed before may be on another tab than the
// new one. The class of the ball in the catalogue then picks the tab, and an id that the catalogue
// lacks leaves no card framed.
void ShopController::ChangeMarketSelectedObject(std::int32_t productId) {
    commonTab->DisableSelectedProductFrame();
    uniqueTab->DisableSelectedProductFrame();
    legendaryTab->DisableSelectedProductFrame();
    // Null until the first fill; the frames are then cleared and none is set.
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

// Searches as FindEntry does, but from a const method. The result points into the list and is good
// only until the next append to it.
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
    // Read before the panel is switched, because IsShopOpen asks the panel itself and would report
    // the new state afterwards.
    const bool wasShown = IsShopOpen();
    const bool open = !wasShown;
    SetActive(shopPanel, open);
    SetActive(shopButton, !open);
    gameManager->OnToggleShopPanel(open);
    // Closing leaves the cards as they are, and the listing at the next opening replaces them.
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

// The panel's own active flag is the only record of open or closed, and without a panel the shop
// counts as closed.
bool ShopController::IsShopOpen() const {
    return shopPanel != nullptr && shopPanel->IsActiveSelf();
}

// Tab::EnableShowcase calls this before it shows its own page, so changing tabs means closing all
// three and then opening one.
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
    SelectCard(productId);
    // The tap itself puts an owned ball in use. For one not owned it only prepares the unlock
    // button, and no coins move until that is pressed.
    if (entry->HasFallObject) {
        gameManager->ChangeUsedFallObject(productId);
        commonTab->ShowInUse();
    } else {
        commonTab->SetPriceToUnlockButton(entry->price);
        // This sets only whether the button can be pressed; the purchase handler tests CanBuy
        // again.
        if (gameManager->CanBuy(entry->price)) {
            commonTab->EnableButtonUnlockButton();
        } else {
            commonTab->DisableButtonUnlockButton();
        }
    }
    gameManager->ChangeShowroomFallObjectMesh(productId);
}

void ShopController::OnClickUniqueProductButton(std::int32_t productId) {
    UniqueFallObjectShopData* entry = FindEntry(uniqueFallObjectShopDataList, productId);
    if (entry == nullptr) {
        return;
    }
    SelectCard(productId);
    if (!entry->HasFallObject) {
        // The showroom shows a ball before it is won, so the player sees what a video would unlock.
        if (_setting->showroomShowsSelectedBall) {
            gameManager->ChangeShowroomFallObjectMesh(productId);
        }
        return;
    }
    gameManager->ChangeShowroomFallObjectMesh(productId);
    // Ownership alone is not enough on this tab: an owned ball whose count differs from the number
    // to watch is shown but not put in use.
    if (entry->NumberOfAdsWatched == UniqueFallObjectShopData::NumberOfAdsToWatch) {
        gameManager->ChangeUsedFallObject(productId);
    }
}

// Unlike on the unique tab, ownership alone puts the ball in use, and the showroom follows the tap
// whatever the tuning says.
void ShopController::OnClickLegendaryProductButton(std::int32_t productId) {
    LegendaryFallObjectShopData* entry = FindEntry(legendaryFallObjectShopDataList, productId);
    if (entry == nullptr) {
        return;
    }
    SelectCard(productId);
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
    // Id and price are copied out because the game manager's handlers may refill the lists, after
    // which `entry` could point at moved storage.
    const std::int32_t id = entry->id;
    const std::int32_t price = entry->price;
    // Read before SpendMoney so that the event carries both sides of the payment: 500 coins and a
    // price of 300 are sent as 500 and 200. The subtraction is done in 64 bits and cannot
    // overflow.
    const std::int32_t balance = _preferences->GetCoins();
    EventManager::SendTransactionEvent(*_analytics, COMMON_BALL_TRANSACTION + std::to_string(id),
                                       LevelIndex(), balance, std::int64_t{balance} - price,
                                       EventManager::TransactionSourceShop);
    {
        // The payment, the ownership and the ball in use reach the file in one commit.
        auto transaction = _saver.BeginTransaction();
        gameManager->SpendMoney(price);
        gameManager->EnableProductOwnership(id);
        gameManager->ChangeUsedFallObject(id);
    }
    commonTab->ShowInUse();
    // Reads the ownership back from the catalogue first, so that the listing makes the bought
    // ball's card from the refreshed entry.
    FillFallObjectShopDataLists();
    ListProducts();
}

void ShopController::OnClickUniqueProductWatchAdButton(std::int32_t productId) {
    OnClickWatchAdButton(VideoTab::Unique, productId);
}

void ShopController::OnClickLegendaryProductWatchAdButton(std::int32_t productId) {
    OnClickWatchAdButton(VideoTab::Legendary, productId);
}

// Gives both video tabs one shape: the number to watch is a constant for unique balls and a field
// of each legendary entry. `watched` points into the list and must be used before anything can
// append to it, while `owned` is a copy. An id without an entry gives nullopt.
std::optional<ShopController::VideoEntry> ShopController::FindVideoEntry(VideoTab tab, std::int32_t id) {
    if (tab == VideoTab::Unique) {
        if (UniqueFallObjectShopData* entry = FindEntry(uniqueFallObjectShopDataList, id)) {
            return VideoEntry{&entry->NumberOfAdsWatched, UniqueFallObjectShopData::NumberOfAdsToWatch,
                              entry->HasFallObject};
        }
    } else if (LegendaryFallObjectShopData* entry = FindEntry(legendaryFallObjectShopDataList, id)) {
        return VideoEntry{&entry->NumberOfAdsWatched, entry->numberOfAdsToWatch, entry->HasFallObject};
    }
    return std::nullopt;
}

void ShopController::OnClickWatchAdButton(VideoTab tab, std::int32_t productId) {
    const std::optional<VideoEntry> entry = FindVideoEntry(tab, productId);
    if (!entry) {
        return;
    }
    // Selecting before the checks frames the card even when no video can be shown.
    SelectCard(productId);
    // A unique ball's one video may be watched once it is owned as a completed skin; a legendary
    // ball owned takes no more.
    const bool ownedTakesNoVideo = tab == VideoTab::Legendary;
    // An owned legendary ball stops here, while an owned unique one goes on if a video is
    // available. The null test has to stand before the availability call.
    if ((ownedTakesNoVideo && entry->owned) || adManager == nullptr ||
        !adManager->IsRewardedVideoAvailable()) {
        return;
    }
    if (tab == VideoTab::Unique) {
        EventManager::SendClaimBallStoreStartEvent(*_analytics, LevelIndex());
    } else {
        EventManager::SendClaimBallLegendStartEvent(*_analytics, LevelIndex());
    }
    // The callback may run after this controller is gone, when `this` would dangle. The weak
    // pointer expires together with _alive, so it is tested before any member is touched.
    std::weak_ptr<bool> alive = _alive;
    adManager->ShowRewarded([this, alive, tab](RewardedAdResult result) {
        if (!alive.expired()) {
            OnRewarded(tab, result);
        }
    });
    // At once, without waiting for the video.
    FillFallObjectShopDataLists();
    ListAfterSelecting();
}

void ShopController::OnRewarded(VideoTab tab, RewardedAdResult result) {
    // Any other result leaves the count, the lists and the cards as they are.
    if (result != RewardedAdResult::Finished) {
        return;
    }
    if (tab == VideoTab::Unique) {
        EventManager::SendClaimBallStoreCompletedEvent(*_analytics, LevelIndex());
    } else {
        EventManager::SendClaimBallLegendCompletedEvent(*_analytics, LevelIndex());
    }
    // The entry is looked up anew because a refill since the tap may have moved the list's
    // storage.
    if (const std::optional<VideoEntry> entry = FindVideoEntry(tab, _selectedProductId)) {
        CountFinishedVideo(_selectedProductId, *entry->watched, entry->toWatch);
    }
    FillFallObjectShopDataLists();
    ListAfterSelecting();
}

// With 3 videos to watch, counts 1 and 2 are only reported. The third makes the count equal to
// `toWatch`, so the ball is owned and put in use, and a fourth would again only be reported.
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
