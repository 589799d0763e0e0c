#pragma once
// What the autoplay player does with the upgrade market before a level's first drop. Buying, it
// presses, with its coins, the button of the cheapest upgrade it can afford, again and again,
// until it can afford none (ties go to mass, then speed, then income). Taking offers, it then
// asks for one too-dear upgrade for a video (the cheapest on offer), as a player would once per
// level. It presses the market's buttons as a player would, so nothing is bought while they are
// hidden (the first play, or once play has started).

#include <cstdint>

namespace game {

class AutoPlayer;
class FallObjectInitialState;
class GameScene;
class IHyperCasualPreferencesManager;
class MarketButtonController;

// The upgrade levels the market's cards show: the whole mass, the whole speed and the income
// cost index.
struct UpgradeLevels {
    std::int32_t mass = 0;
    std::int32_t speed = 0;
    std::int32_t income = 0;

    [[nodiscard]] static UpgradeLevels Of(const FallObjectInitialState& state);
};

class AutoPlayUpgrades {
public:
    // However cheap the remote prices make them (a price can be 0), a level's shopping stops here.
    static constexpr int MAX_PURCHASES = 1000;

    explicit AutoPlayUpgrades(bool buy) : _buy(buy) {}

    // One frame of the policy; true while it is shopping (a video asked for has not answered),
    // so the player drops nothing then.
    bool Update(AutoPlayer& player, GameScene& scene, IHyperCasualPreferencesManager& preferences);
    // Nothing more to buy or wait for in this level.
    [[nodiscard]] bool IsDone() const { return _step == Step::Done; }
    // Coins paid for upgrades in this level.
    [[nodiscard]] std::int32_t GetCoinsSpent() const { return _coinsSpent; }

    // Buys until nothing is affordable; returns the coins spent.
    static std::int32_t BuyCheapest(MarketButtonController& market,
                                    const IHyperCasualPreferencesManager& preferences);

private:
    enum class Step { Buy, WaitForVideo, Done };

    bool _buy;
    Step _step = Step::Buy;
    int _videoUpgrade = -1; // the upgrade asked for with a video
    std::int32_t _coinsSpent = 0;
};

} // namespace game
