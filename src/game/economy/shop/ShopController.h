#pragma once
// The ball shop: one list per tab (common balls for coins, unique ones for one rewarded video,
// legendary ones for several), refreshed from the ball catalogue and the progress record, the
// cards rebuilt from them, the panel opened and closed, balls bought and unlocked. It changes
// nothing itself: coins, ownership, the ball in use and the video counts go through the game
// manager's signals, whose handlers save the records before the call returns.
//
// On its first frame it fills and lists once. Opening lists the cards again (without a fill),
// shows the common tab, hides the listed boosters and switches to the shop camera.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "game/economy/shop/FallObjectShopData.h"
#include "game/entities/ball/FallObjectData.h"
#include "game/managers/RewardedAdResult.h"
#include "game/save/FallObjectInitialStateSaver.h"

namespace engine {
class AnalyticsService;
class SceneObject;
} // namespace engine

namespace game {

class AdManager;
class BoosterController;
class CommonTab;
class GameManager;
class IHyperCasualPreferencesManager;
class LegendaryTab;
struct Setting;
class UniqueTab;

class ShopController : public engine::Component {
public:
    static constexpr const char* COMMON_BALL_TRANSACTION = "common_ball_"; // followed by the id

    // -- scene data
    GameManager* gameManager = nullptr;
    AdManager* adManager = nullptr;
    engine::SceneObject* shopPanel = nullptr;
    engine::SceneObject* shopButton = nullptr;
    CommonTab* commonTab = nullptr;
    UniqueTab* uniqueTab = nullptr;
    LegendaryTab* legendaryTab = nullptr;
    std::vector<CommonFallObjectShopData> commonFallObjectShopDataList;
    std::vector<UniqueFallObjectShopData> uniqueFallObjectShopDataList;
    std::vector<LegendaryFallObjectShopData> legendaryFallObjectShopDataList;
    // The booster buttons hidden while the shop is open.
    std::vector<BoosterController*> changeStatusObjectList;

    // The preferences (coins, the level number for events), the analytics, the settings store
    // (a purchase commits coins and ownership together) and the tuning ("setting").
    void Inject(engine::Injector& in) override;

    // Refreshes the three lists from the catalogue and the progress record; appends a ball that
    // has no entry yet to the list of its class.
    void FillFallObjectShopDataLists();
    // Rebuilds every card, puts the ball in use into the showroom and frames its card.
    void ListProducts();
    // The shop button and the panel's close button.
    void ToggleShopPanel();
    [[nodiscard]] bool IsShopOpen() const;
    // Hides every tab's page.
    void DisableAllTabs();
    // Shows / hides this component's object, and with it the way into the shop.
    void Enable();
    void Disable();

    void OnClickCommonProductButton(std::int32_t productId);
    void OnClickUniqueProductButton(std::int32_t productId);
    void OnClickLegendaryProductButton(std::int32_t productId);
    // Buys the common ball if the coins reach its price: pays, owns it and puts it in use.
    void OnClickCommonProductUnlockButton(std::int32_t selectedProductId);
    // Asks for a rewarded video towards the ball; a finished one is counted, and reaching the
    // ball's count owns it and puts it in use.
    void OnClickUniqueProductWatchAdButton(std::int32_t productId);
    void OnClickLegendaryProductWatchAdButton(std::int32_t productId);

    [[nodiscard]] std::int32_t GetSelectedProductId() const { return _selectedProductId; }
    // The first entry with the id, or null.
    [[nodiscard]] const CommonFallObjectShopData* FindCommon(std::int32_t id) const;

protected:
    void Start() override;

private:
    // The two tabs whose balls are unlocked by videos.
    enum class VideoTab { Unique, Legendary };
    // An entry's video count, the count that unlocks its ball, and whether the ball is owned.
    struct VideoEntry {
        std::int32_t* watched;
        std::int32_t toWatch;
        bool owned;
    };

    // Rebuilds every card, puts the ball `shownId` into the showroom and frames its card.
    void ListProducts(std::int32_t shownId);
    // Lists again after a video: the showroom stays on the card tapped (on the ball in use where
    // the tuning turns that off).
    void ListAfterSelecting();
    // The card tapped last: remembered and framed.
    void SelectCard(std::int32_t productId);
    void ChangeMarketSelectedObject(std::int32_t productId);
    [[nodiscard]] std::optional<VideoEntry> FindVideoEntry(VideoTab tab, std::int32_t id);
    // Selects the ball and asks for a rewarded video towards it, whose result goes to OnRewarded
    // while this shop lives; then lists the cards again at once.
    void OnClickWatchAdButton(VideoTab tab, std::int32_t productId);
    void OnRewarded(VideoTab tab, RewardedAdResult result);
    // Counts one finished video of the ball `id` into `watched` and unlocks the ball when the
    // count reaches `toWatch`; `watched` is not touched once the signals go out, as their handlers
    // may refill the lists.
    void CountFinishedVideo(std::int32_t id, std::int32_t& watched, std::int32_t toWatch);
    [[nodiscard]] std::int32_t LevelIndex() const;

    IHyperCasualPreferencesManager* _preferences = nullptr;
    engine::AnalyticsService* _analytics = nullptr;
    const Setting* _setting = nullptr;
    FallObjectInitialStateSaver _saver;
    std::vector<FallObjectData>* _fallObjectDataList = nullptr;
    std::int32_t _selectedProductId = 0;
    // The ad manager keeps the callbacks it is given; they find this gone with the controller.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
