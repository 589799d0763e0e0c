/*
 * Decides what each upgrade button shows and carries out its press. SetMarketButtons stores the
 * coin count and runs RefreshButton for the three upgrades, which writes the labels, sets the
 * can-buy flag and picks the coin or video look. Press acts on that flag and look: it either pays
 * and grants, or plays a video and grants on success, so both ways end in Grant, which only fires
 * a signal. Inject has to come before any of this, and SetAdManager before Start, where the
 * listener for loaded videos is attached.
 */
#include "game/views/MarketButtonController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AnalyticsService.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/data/Setting.h"
#include "game/managers/AdManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/RemoteConfigManager.h"
#include "game/project/IVibrationManager.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/signals/IncomeSignal.h"
#include "game/signals/StartGameSignal.h"
#include "game/signals/UpgradeMassSignal.h"
#include "game/signals/UpgradeSpeedSignal.h"
#include "game/signals/UseCoinSignal.h"
#include "game/views/MarketButton.h"
#include "game/views/popups/AdPrizeController.h"

namespace game {

namespace {

constexpr float PUNCH = 0.03f;
constexpr float PUNCH_TIME = 0.2f;

// Scene references may be left unset, so a missing object is passed over and the rest of a refresh
// still runs.
void SetActive(engine::SceneObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// The analytics of each upgrade: its transaction type and its video's two events.
struct UpgradeEvents {
    const char* transaction;
    void (*videoStarted)(engine::AnalyticsService&, int);
    void (*videoCompleted)(engine::AnalyticsService&, int);
};

// Keeps the paid and the video path on one table: Press takes the transaction name for a purchase
// and the two function pointers for a video.
UpgradeEvents EventsOf(MarketButtonController::Upgrade upgrade) {
    switch (upgrade) {
    case MarketButtonController::Upgrade::Mass:
        return {"weight_button_tapped", &EventManager::SendWeightStartEvent,
                &EventManager::SendWeightCompletedEvent};
    case MarketButtonController::Upgrade::Speed:
        return {"speed_button_tapped", &EventManager::SendSpeedStartEvent,
                &EventManager::SendSpeedCompletedEvent};
    case MarketButtonController::Upgrade::Income:
        return {"income_button_tapped", &EventManager::SendIncomeStartEvent,
                &EventManager::SendIncomeCompletedEvent};
    }
    return {"", nullptr, nullptr};
}

void SetText(engine::Text* label, std::string text) {
    if (label != nullptr) {
        label->SetText(std::move(text));
    }
}

// The whole part of a stored level, held in a range where the price sums cannot overflow (a
// broken or edited record may hold anything).
double WholeLevel(float value) {
    // NaN and the infinities count as level 0. NaN has to be caught here, since std::clamp would
    // hand it back unchanged and the later cast to an integer would be undefined.
    if (!std::isfinite(value)) {
        return 0.0;
    }
    // Truncation goes toward zero, so a stored 2.9 is priced and shown as level 2. The bound of
    // 1e9 also keeps the cast to long long in RefreshButton within range.
    return std::clamp(std::trunc(static_cast<double>(value)), -1.0e9, 1.0e9);
}

} // namespace

// Keeps plain pointers to the resolved services, which therefore have to outlive this component.
// The saver is a member and resolves its own needs from the same injector.
void MarketButtonController::Inject(engine::Injector& in) {
    _signalBus = &in.Resolve<engine::SignalBus>();
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
    _remoteConfig = &in.Resolve<RemoteConfigManager>();
    _fallObjectInitialState = &in.Resolve<FallObjectInitialState>();
    _vibration = &in.Resolve<IVibrationManager>();
    _analytics = &in.Resolve<engine::AnalyticsService>();
    _saver.Inject(in);
    const Setting& setting = in.Resolve<Setting>("setting");
    costPerUpgradeMass = setting.costPerUpgradeMass;
    costPerSpeed = setting.costAddBall;
    costPerUpgradeIncome = setting.costUpgradeIncome;
}

void MarketButtonController::SetAdManager(AdManager* adManager) {
    _adManager = adManager;
    // A button may be missing, or may have no prize; both are skipped, and such a button just
    // never offers a video.
    for (MarketButton* button : {massButtonn, speedButtonn, incomeButtonn}) {
        if (button != nullptr && button->adPrize != nullptr) {
            button->adPrize->SetAdManager(adManager);
        }
    }
}

void MarketButtonController::Start() {
    // The manager is looked at once, here. One given after Start still reaches the prizes through
    // SetAdManager, but brings no refresh when a video loads.
    if (_adManager != nullptr) {
        // The level's first refresh may come before the first video has loaded.
        _rewardedLoaded = _adManager->Subscribe([this] { OnRewardedLoaded(); });
    }
}

void MarketButtonController::OnEnable() {
    auto* input = GetEngine().GetSystem<engine::Input>();
    if (input == nullptr) {
        return;
    }
    // Only fingers the interface did not take arrive here: taps beside the buttons.
    _fingerDown = input->fingerDown.Subscribe([this](const engine::Finger& finger) { OnFingerDown(finger); });
}

void MarketButtonController::OnDisable() {
    // Ends the subscription made in OnEnable, so a disabled market no longer turns taps into a
    // game start.
    _fingerDown.Reset();
}

void MarketButtonController::OnFingerDown(const engine::Finger& finger) {
    // Checked again per finger, so that a press that began on the interface cannot start play.
    if (!finger.startedOverUi) {
        OutsideOfTheButtonsPressed();
    }
}

void MarketButtonController::OnRewardedLoaded() {
    // Before the first SetMarketButtons there is no coin count to work from, and once
    // ChangeButtonState(false) has run a refresh would switch the hidden buttons back on, because
    // RefreshButton activates them.
    if (_refreshed && _buttonsEnabled) {
        SetMarketButtons(_preferences->GetCoins());
    }
}

// -- prices -----------------------------------------------------------------------------------

std::int32_t MarketButtonController::PriceAt(Upgrade upgrade, double level, std::int32_t step) {
    // Mass starts at 1 and the other two at 0, so the first purchase of each costs the base price.
    // With a step of 50, mass 3 costs 50 * 2 + 100 = 200, while speed 3 costs 50 * 3 + 100 = 250.
    const double levels = upgrade == Upgrade::Mass ? level - 1.0 : level;
    // Worked out in double, because a large level times the step would overflow 32 bits; the clamp
    // below then makes the cast valid.
    const double price = static_cast<double>(step) * levels + BASE_PRICE;
    // A negative remote step must not make an upgrade pay the player.
    return static_cast<std::int32_t>(
        std::clamp(price, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

std::int32_t MarketButtonController::Price(Upgrade upgrade) const {
    // The list's order is fixed: mass, speed, income. A shorter list makes at() throw
    // std::out_of_range rather than read past the end.
    const std::vector<std::int32_t>& steps = _remoteConfig->GetPriceMultList();
    const FallObjectInitialState& state = *_fallObjectInitialState;
    switch (upgrade) {
    case Upgrade::Mass:
        return PriceAt(upgrade, WholeLevel(state.fakeMass), steps.at(0));
    case Upgrade::Speed:
        return PriceAt(upgrade, WholeLevel(state.speed), steps.at(1));
    case Upgrade::Income:
        // The income index is used as it is, with no WholeLevel, unlike the two levels above.
        return PriceAt(upgrade, static_cast<double>(state.currentIncomeCostIndex), steps.at(2));
    }
    return BASE_PRICE;
}

std::string MarketButtonController::IncomeLabel(float multiplier) {
    char text[64];
    // printf takes the decimal separator from the C locale, so 1.5 may come out as "x1,5"; the
    // replacement below turns that into "x1.5".
    std::snprintf(text, sizeof(text), "x%.1f", static_cast<double>(multiplier));
    std::string label = text;
    std::replace(label.begin(), label.end(), ',', '.');
    return label;
}

// -- refresh ----------------------------------------------------------------------------------

MarketButtonController::ButtonParts MarketButtonController::Parts(Upgrade upgrade) {
    // Gathers what belongs to one upgrade, so that refresh and press can share one body. canBuy
    // points into this component, and writing through it changes the member flag.
    switch (upgrade) {
    case Upgrade::Mass:
        return {upgradeMassButton, transparentUpgradeMassButton, massButtonn, &_canUpgradeMass};
    case Upgrade::Speed:
        return {speedButton, transparentSpeedButton, speedButtonn, &_canSpeed};
    case Upgrade::Income:
        return {incomeButton, transparentIncomeButton, incomeButtonn, &_canIncome};
    }
    return {nullptr, nullptr, nullptr, &_canUpgradeMass};
}

void MarketButtonController::SetMarketButtons(std::int32_t coin) {
    // Stored first, because RefreshButton compares prices against _coin. All three are refreshed
    // together, since spending on one upgrade can put the others out of reach.
    _coin = coin;
    _refreshed = true;
    RefreshButton(Upgrade::Mass);
    RefreshButton(Upgrade::Income);
    RefreshButton(Upgrade::Speed);
}

void MarketButtonController::RefreshButton(Upgrade upgrade) {
    const FallObjectInitialState& state = *_fallObjectInitialState;
    // Read afresh from the progress record, so the label and the affordability test below use the
    // same number.
    const std::int32_t price = Price(upgrade);
    switch (upgrade) {
    case Upgrade::Mass:
        SetText(textMass, std::to_string(static_cast<long long>(WholeLevel(state.fakeMass))));
        SetText(textButtonMass, std::to_string(price));
        break;
    case Upgrade::Speed:
        SetText(textSpeed, std::to_string(static_cast<long long>(WholeLevel(state.speed))));
        SetText(textButtonSpeed, std::to_string(price));
        break;
    case Upgrade::Income:
        SetText(textIncome, IncomeLabel(state.currentIncomeMultiplier));
        SetText(textButtonIncome, std::to_string(price));
        break;
    }
    const ButtonParts parts = Parts(upgrade);
    SetActive(parts.button, true);
    // Having exactly the price is enough: 200 coins buy an upgrade at 200, while 199 lead to the
    // video or dimmed look.
    if (_coin < price) {
        *parts.canBuy = false;
        MarketButton* button = parts.marketButton;
        // The null test has to stay first, as the other two call through the pointer. A video is
        // offered only if this button's prize is unused and can show one now; otherwise the price
        // stays, dimmed by the overlay.
        if (button == nullptr || !button->IsNotUsed() || !button->CanShowAdOpportunity()) {
            if (button != nullptr) {
                button->ShowCoinLook();
            }
            SetActive(parts.overlay, true);
        } else {
            // The overlay goes off so that the offer does not look disabled. canBuy is already
            // false here, which sends the next press down the video path.
            SetActive(parts.overlay, false);
            button->ShowAdOpportunity();
        }
    } else {
        // Affordable again: the price shows, not a video offer that would charge coins.
        SetActive(parts.overlay, false);
        if (parts.marketButton != nullptr) {
            parts.marketButton->ShowCoinLook();
        }
        *parts.canBuy = true;
    }
}

bool MarketButtonController::CanBuy(Upgrade upgrade) const {
    switch (upgrade) {
    case Upgrade::Mass:
        return _canUpgradeMass;
    case Upgrade::Speed:
        return _canSpeed;
    case Upgrade::Income:
        return _canIncome;
    }
    return false;
}

MarketButton* MarketButtonController::GetMarketButton(Upgrade upgrade) const {
    switch (upgrade) {
    case Upgrade::Mass:
        return massButtonn;
    case Upgrade::Speed:
        return speedButtonn;
    case Upgrade::Income:
        return incomeButtonn;
    }
    return nullptr;
}

// Reads the look itself rather than a flag, so it agrees with the test Press makes before starting
// a video.
bool MarketButtonController::IsOfferingVideo(Upgrade upgrade) const {
    const MarketButton* button = GetMarketButton(upgrade);
    return button != nullptr && button->IsActive();
}

void MarketButtonController::ChangeButtonState(bool value) {
    // Remembered for OnRewardedLoaded, which must not bring the buttons back during play.
    _buttonsEnabled = value;
    for (Upgrade upgrade : {Upgrade::Mass, Upgrade::Speed, Upgrade::Income}) {
        const ButtonParts parts = Parts(upgrade);
        SetActive(parts.button, value);
        // Showing switches every overlay on, whatever the player can afford; the next
        // SetMarketButtons sets each one by its price.
        SetActive(parts.overlay, value);
    }
    for (engine::Text* price : {textButtonMass, textButtonSpeed, textButtonIncome}) {
        if (price != nullptr) {
            price->GetSceneObject().SetActive(value);
        }
    }
    SetActive(tapToPlayTextObject, value);
}

void MarketButtonController::EnableMarket() {
    GetSceneObject().SetActive(true);
}

void MarketButtonController::DisableMarket() {
    GetSceneObject().SetActive(false);
}

// -- presses ----------------------------------------------------------------------------------

void MarketButtonController::UpgradeMassButtonPressed() {
    Press(Upgrade::Mass);
}

void MarketButtonController::SpeedPressed() {
    Press(Upgrade::Speed);
}

void MarketButtonController::IncomePressed() {
    Press(Upgrade::Income);
}

// The flag is tested before the look, so an affordable upgrade is paid for and a video is only
// started when the last refresh found the price too high. With neither, as on a dimmed button, the
// press does nothing.
void MarketButtonController::Press(Upgrade upgrade) {
    const ButtonParts parts = Parts(upgrade);
    if (*parts.canBuy) {
        const std::int32_t price = Price(upgrade);
        // The flag is as of the last refresh; the stored balance decides.
        const std::int32_t balance = _preferences->GetCoins();
        // The coins went down since the last refresh. Nothing is charged; the buttons are redrawn
        // from the real balance, and the player has to press again.
        if (balance < price) {
            SetMarketButtons(balance);
            return;
        }
        // Sent before the payment, while balance still holds the amount before it: 250 coins and a
        // price of 200 report 50 left. The subtraction is done in 64 bits.
        EventManager::SendTransactionEvent(
            *_analytics, EventsOf(upgrade).transaction, _preferences->GetLevelIndex(), balance,
            std::int64_t{balance} - price, EventManager::TransactionSourceGame);
        // Both records in one commit, when the transaction's scope ends (a failed write is
        // reported by the store, and the values stay for its next save).
        auto transaction = _saver.BeginTransaction();
        // Payment comes before the grant, with the price taken beforehand. Granting may raise the
        // level, and a price read after that would be the next one.
        _signalBus->Fire(UseCoinSignal(price));
        Grant(upgrade);
        return;
    }
    MarketButton* button = parts.marketButton;
    if (button != nullptr && button->IsActive()) {
        EventsOf(upgrade).videoStarted(*_analytics, _preferences->GetLevelIndex());
        // The upgrade is captured by value because the answer can come long after this call has
        // returned. The lambda also holds this, so the component has to be alive when the video
        // ends.
        button->ShowRewardedAd([this, upgrade](bool finished) {
            if (finished) {
                EventsOf(upgrade).videoCompleted(*_analytics, _preferences->GetLevelIndex());
                // The progress record alone, written at once like a paid upgrade.
                auto transaction = _saver.BeginTransaction();
                // No UseCoinSignal is fired on this path: the finished video stands for the
                // payment. An unfinished one grants nothing and sends no completed event.
                Grant(upgrade);
            }
        });
    }
}

// Changes no level itself: whoever handles the signal does. Callers hold a transaction open around
// it, so that writes made by the handlers join the same commit.
void MarketButtonController::Grant(Upgrade upgrade) {
    AnimateButton(Parts(upgrade).button);
    switch (upgrade) {
    case Upgrade::Mass:
        _signalBus->Fire(UpgradeMassSignal(*_fallObjectInitialState));
        break;
    case Upgrade::Speed:
        _signalBus->Fire(UpgradeSpeedSignal{});
        break;
    case Upgrade::Income:
        _signalBus->Fire(IncomeSignal{});
        break;
    }
}

void MarketButtonController::AnimateButton(engine::SceneObject* button) {
    // Comes before the null test, so the player feels the press even when the button object is
    // missing.
    _vibration->Haptic(engine::HapticPreset::Selection);
    if (button == nullptr) {
        return;
    }
    engine::TweenManager& tweens = GetEngine().GetTweens();
    // The previous punch is ended before a new one starts; otherwise quick presses would punch
    // from an already enlarged scale and the button could end up at the wrong size. SetTarget
    // below is what lets this call find it.
    tweens.KillByTarget(button, true);
    tweens.PunchScale(button->GetTransform(), glm::vec3(PUNCH), PUNCH_TIME, 1, 1.0f).SetTarget(button);
}

// Public, so play can also be started without a finger event. The signal is given the same
// progress record that the upgrades work on.
void MarketButtonController::OutsideOfTheButtonsPressed() {
    _signalBus->Fire(StartGameSignal(*_fallObjectInitialState));
}

} // namespace game
