#pragma once
// The shop's designer data (assets/shop/shop.json): which balls each tab offers and in what
// order, the coin price of each common ball, the number of rewarded videos that unlocks each
// legendary ball, and the booster buttons that hide while the shop is open.
//
//   {"common":    [{"id": 0, "price": 0}, {"id": 2, "price": 300}, ...],
//    "unique":    [{"id": 1}, ...],
//    "legendary": [{"id": 6, "numberOfAdsToWatch": 3}, ...],
//    "boosters":  ["ExtraBall", "Fever"]}
//
// Every id must be a ball of the catalogue whose shop class is the list's (a common ball in the
// common list, ...), and no ball may be offered twice. Prices are 0 to MAX_PRICE coins, video
// counts 1 to MAX_ADS_TO_WATCH; booster names are ExtraBall and Fever, each at most once.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/economy/shop/FallObjectShopData.h"
#include "game/entities/ball/FallObjectData.h"

namespace engine {
class Resources;
}

namespace game {

enum class ShopBooster { ExtraBall, Fever };

struct ShopLists {
    static constexpr const char* FILE_NAME = "shop/shop.json";
    static constexpr std::int32_t MAX_PRICE = 1'000'000;
    static constexpr std::int32_t MAX_ADS_TO_WATCH = 100;

    std::vector<CommonFallObjectShopData> common;
    std::vector<UniqueFallObjectShopData> unique;
    std::vector<LegendaryFallObjectShopData> legendary;
    std::vector<ShopBooster> boosters;

    // Throws std::runtime_error "<fileName>: field <path> <problem>" for anything missing, wrong or
    // out of range, naming the entry (for example common[2]."price").
    [[nodiscard]] static ShopLists FromJson(const nlohmann::json& json, const std::string& fileName,
                                            const std::vector<FallObjectData>& catalogue);
    // assets/shop/shop.json, checked against `catalogue`; throws as FromJson does, or naming the
    // file when it is missing or not JSON.
    [[nodiscard]] static ShopLists Load(engine::Resources& resources,
                                        const std::vector<FallObjectData>& catalogue);
};

} // namespace game
