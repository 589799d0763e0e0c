/*
 * Buys one common ball by calling the shop's own handlers in the order a player would: open,
 * select, unlock, close. The cost is the fall in the stored balance, so an unlock that takes no
 * coins reports 0.
 */
#include "game/autoplay/AutoPlayShop.h"

#include "engine/scene/SceneObject.h"
#include "game/economy/shop/ShopController.h"
#include "game/economy/shop/Tab.h"
#include "game/save/IHyperCasualPreferencesManager.h"

namespace game {

std::int32_t AutoPlayShop::BuyCheapestBall(ShopController& shop,
                                           const IHyperCasualPreferencesManager& preferences) {
    if (!shop.GetSceneObject().IsActiveInHierarchy() || shop.shopButton == nullptr ||
        !shop.shopButton->IsActiveInHierarchy() || shop.commonTab == nullptr) {
        return 0;
    }
    const std::int32_t coins = preferences.GetCoins();
    const CommonFallObjectShopData* cheapest = nullptr;
    for (const CommonFallObjectShopData& entry : shop.commonFallObjectShopDataList) {
        // The strict comparison keeps the first of equal prices: with 300 coins and unowned balls
        // at 500, 200 and 200, the first 200 is chosen.
        if (!entry.HasFallObject && entry.price <= coins &&
            (cheapest == nullptr || entry.price < cheapest->price)) {
            cheapest = &entry;
        }
    }
    if (cheapest == nullptr) {
        return 0;
    }
    // Copied before the handlers run, so nothing later reads through the pointer into the shop's
    // list.
    const std::int32_t id = cheapest->id;
    shop.ToggleShopPanel();
    shop.commonTab->OnClickTheButton(id);
    shop.commonTab->OnClickToUnlockButton();
    shop.ToggleShopPanel();
    return coins - preferences.GetCoins();
}

} // namespace game
