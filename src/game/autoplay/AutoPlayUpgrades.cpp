/*
 * Shops in the upgrade market as a small state machine that AutoPlayer calls before the game has
 * started. The Buy step spends coins in one call, then may ask for one video upgrade, which leads
 * to WaitForVideo; the next call looks at the result and ends in Done. Costs are read from the
 * stored balance around each press, not from the prices shown.
 */
#include "game/autoplay/AutoPlayUpgrades.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/flow/GameScene.h"
#include "game/flow/GameSceneMediator.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/views/MarketButton.h"
#include "game/views/MarketButtonController.h"
#include "game/views/popups/AdPrizeController.h"

namespace game {

namespace {

using Upgrade = MarketButtonController::Upgrade;
// The order settles equal prices, because the searches below replace a candidate only when the new
// price is strictly lower.
constexpr Upgrade UPGRADES[] = {Upgrade::Mass, Upgrade::Speed, Upgrade::Income};

// Clamps before the cast, since converting an out-of-range float to an integer is undefined
// behaviour. NaN and infinities give 0, and the fraction is dropped: 3.9 becomes 3.
std::int32_t Whole(float value) {
    return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, -1.0e9f, 1.0e9f)) : 0;
}

bool IsPressable(const MarketButtonController& market, Upgrade upgrade) {
    const engine::SceneObject* button = upgrade == Upgrade::Mass    ? market.upgradeMassButton
                                        : upgrade == Upgrade::Speed ? market.speedButton
                                                                    : market.incomeButton;
    return button != nullptr && button->IsActiveInHierarchy();
}

void Press(MarketButtonController& market, Upgrade upgrade) {
    switch (upgrade) {
    case Upgrade::Mass:
        market.UpgradeMassButtonPressed();
        break;
    case Upgrade::Speed:
        market.SpeedPressed();
        break;
    case Upgrade::Income:
        market.IncomePressed();
        break;
    }
}

} // namespace

UpgradeLevels UpgradeLevels::Of(const FallObjectInitialState& state) {
    return {Whole(state.fakeMass), Whole(state.speed), state.currentIncomeCostIndex};
}

std::int32_t AutoPlayUpgrades::BuyCheapest(MarketButtonController& market,
                                           const IHyperCasualPreferencesManager& preferences) {
    std::int32_t spent = 0;
    for (int bought = 0; bought < MAX_PURCHASES; ++bought) {
        std::optional<Upgrade> cheapest;
        // Searched afresh for every purchase, because the last one changed the balance and may
        // have changed prices or hidden a button.
        for (Upgrade upgrade : UPGRADES) {
            if (IsPressable(market, upgrade) && market.CanBuy(upgrade) &&
                (!cheapest || market.Price(upgrade) < market.Price(*cheapest))) {
                cheapest = upgrade;
            }
        }
        if (!cheapest) {
            break;
        }
        // With 100 coins before the press and 70 after it, the purchase counts as 30, whatever
        // price was shown.
        const std::int32_t before = preferences.GetCoins();
        Press(market, *cheapest);
        const std::int32_t after = preferences.GetCoins();
        if (after >= before) {
            break; // the press took nothing: a free upgrade, or the market refused it
        }
        spent += before - after;
    }
    return spent;
}

bool AutoPlayUpgrades::Update(AutoPlayer& player, GameScene& scene,
                              IHyperCasualPreferencesManager& preferences) {
    if (_step == Step::Done) {
        return false;
    }
    MarketButtonController& market = scene.GetMarketButtonController();
    if (_step == Step::Buy) {
        if (_buy) {
            _coinsSpent += BuyCheapest(market, preferences);
        }
        // Set before the offers are searched, so finding none ends the shopping; only an accepted
        // offer moves the step on to WaitForVideo.
        _step = Step::Done;
        if (player.takeOffers) {
            std::optional<Upgrade> offered;
            for (Upgrade upgrade : UPGRADES) {
                if (IsPressable(market, upgrade) && market.IsOfferingVideo(upgrade) &&
                    (!offered || market.Price(upgrade) < market.Price(*offered))) {
                    offered = upgrade;
                }
            }
            if (offered) {
                // Kept for the next call, which needs it to find the button whose prize it must
                // check.
                _videoUpgrade = static_cast<int>(*offered);
                Press(market, *offered);
                _step = Step::WaitForVideo;
                return true;
            }
        }
        return false;
    }
    // The video's result comes at the end of the frame it was asked in.
    const MarketButton* button = market.GetMarketButton(static_cast<Upgrade>(_videoUpgrade));
    if (button != nullptr && button->adPrize != nullptr && button->adPrize->IsUsed()) {
        player.CountVideoWatched();
    }
    // Done follows whether or not the prize was used, so a video that gave nothing cannot hold
    // back the first drop.
    _step = Step::Done;
    return false;
}

} // namespace game
