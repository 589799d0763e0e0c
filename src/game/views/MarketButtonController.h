#pragma once
// The upgrade market of the game view: three buttons (the ball's mass, its drop speed, the coin
// income), each with its price, its level and whether the player can afford it. A press pays and
// asks the level flow to apply the upgrade through signals; an upgrade that is too dear can be
// had once per level for a finished rewarded video. A tap outside the buttons (a finger the
// interface does not take) starts play: the market fires StartGameSignal.
//
// Prices: mass m0 * (whole fakeMass - 1) + 100, speed m1 * whole speed + 100, income
// m2 * currentIncomeCostIndex + 100, with m the remote price steps; never below 0 and never
// beyond the largest balance.
//
// A paid upgrade is one transaction on the settings store: the payment (UseCoinSignal) and the
// upgrade's signal are handled inside it, so the coins and the progress record reach the file
// together or not at all. A paid upgrade reports a coin transaction ("weight_button_tapped",
// "speed_button_tapped", "income_button_tapped", source "game"); a video offer its rewarded start
// and completed events, with the stored level number.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/util/Event.h"
#include "game/save/FallObjectInitialStateSaver.h"

namespace engine {
class AnalyticsService;
class SceneObject;
class SignalBus;
class Text;
struct Finger;
} // namespace engine

namespace game {

class AdManager;
class FallObjectInitialState;
class IHyperCasualPreferencesManager;
class IVibrationManager;
class MarketButton;
class RemoteConfigManager;
struct Setting;

class MarketButtonController : public engine::Component {
public:
    enum class Upgrade { Mass, Speed, Income };
    static constexpr std::int32_t BASE_PRICE = 100;

    // -- scene data, set by the scene builder
    engine::Text* textButtonMass = nullptr; // prices
    engine::Text* textButtonSpeed = nullptr;
    engine::Text* textButtonIncome = nullptr;
    engine::Text* textIncome = nullptr; // values
    engine::Text* textMass = nullptr;
    engine::Text* textSpeed = nullptr;
    // The tuning's cost lists, carried as data (the remote steps price the upgrades).
    std::vector<std::int32_t> costPerUpgradeMass;
    std::vector<std::int32_t> costPerUpgradeIncome;
    std::vector<std::int32_t> costPerSpeed;
    engine::SceneObject* upgradeMassButton = nullptr;
    engine::SceneObject* speedButton = nullptr;
    engine::SceneObject* incomeButton = nullptr;
    engine::SceneObject* transparentUpgradeMassButton = nullptr; // dimmed overlays
    engine::SceneObject* transparentSpeedButton = nullptr;
    engine::SceneObject* transparentIncomeButton = nullptr;
    engine::SceneObject* outSideButton = nullptr; // the tap area and its hint
    engine::SceneObject* tapToPlayTextObject = nullptr;
    MarketButton* massButtonn = nullptr;
    MarketButton* speedButtonn = nullptr;
    MarketButton* incomeButtonn = nullptr;

    // The signal bus, the preferences, the remote prices, the progress state, the settings store
    // (for the purchase's transaction), the haptics and the tuning ("setting"), whose cost lists
    // become the market's.
    void Inject(engine::Injector& in) override;
    // Gives each button's prize the scene's ad manager.
    void SetAdManager(AdManager* adManager);

    void SetMarketButtons(std::int32_t coin);
    // Shows or hides the buttons with their prices and overlays (and the tap hint).
    void ChangeButtonState(bool value);
    void EnableMarket();
    void DisableMarket();
    [[nodiscard]] FallObjectInitialState& GetFallObjectInitialState() const {
        return *_fallObjectInitialState;
    }

    void UpgradeMassButtonPressed();
    void SpeedPressed();
    void IncomePressed();
    void OutsideOfTheButtonsPressed();

    // -- for the level flow's observers (tests, the autoplay player)
    [[nodiscard]] std::int32_t Price(Upgrade upgrade) const;
    // Affordable at the last refresh.
    [[nodiscard]] bool CanBuy(Upgrade upgrade) const;
    // The button shows the video offer.
    [[nodiscard]] bool IsOfferingVideo(Upgrade upgrade) const;
    [[nodiscard]] MarketButton* GetMarketButton(Upgrade upgrade) const;

    // The price of an upgrade at a level of it (fakeMass, speed or the income cost index) with
    // the remote step for it.
    [[nodiscard]] static std::int32_t PriceAt(Upgrade upgrade, double level, std::int32_t step);
    // "x1.1": one decimal, always with a point.
    [[nodiscard]] static std::string IncomeLabel(float multiplier);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ButtonParts {
        engine::SceneObject* button;
        engine::SceneObject* overlay;
        MarketButton* marketButton;
        bool* canBuy;
    };
    [[nodiscard]] ButtonParts Parts(Upgrade upgrade);
    void RefreshButton(Upgrade upgrade);
    void Press(Upgrade upgrade);
    void Grant(Upgrade upgrade);
    void AnimateButton(engine::SceneObject* button);
    void OnFingerDown(const engine::Finger& finger);
    void OnRewardedLoaded();

    std::int32_t _coin = 0;
    bool _canUpgradeMass = false;
    bool _canSpeed = false;
    bool _canIncome = false;
    engine::SignalBus* _signalBus = nullptr;
    IHyperCasualPreferencesManager* _preferences = nullptr;
    RemoteConfigManager* _remoteConfig = nullptr;
    IVibrationManager* _vibration = nullptr;
    engine::AnalyticsService* _analytics = nullptr;
    FallObjectInitialState* _fallObjectInitialState = nullptr;
    FallObjectInitialStateSaver _saver;
    AdManager* _adManager = nullptr;
    bool _refreshed = false;     // SetMarketButtons has run: a video that loads later can be offered
    bool _buttonsEnabled = true; // by ChangeButtonState: play hides them for the rest of the level
    engine::Subscription _fingerDown;
    engine::Subscription _rewardedLoaded;
};

} // namespace game
