#pragma once
// What the autoplay player does with the ball shop between levels (with --shop): once the upgrade
// market has nothing more it can buy, it opens the shop, taps the cheapest common ball it does
// not own and can afford, presses the unlock button (which also puts the ball in use) and closes
// the shop again, as a player would. Nothing is bought while the way into the shop is hidden.

#include <cstdint>

namespace game {

class IHyperCasualPreferencesManager;
class ShopController;

struct AutoPlayShop {
    AutoPlayShop() = delete;

    // Buys at most one ball; returns the coins it cost (0 when none was bought).
    static std::int32_t BuyCheapestBall(ShopController& shop,
                                        const IHyperCasualPreferencesManager& preferences);
};

} // namespace game
