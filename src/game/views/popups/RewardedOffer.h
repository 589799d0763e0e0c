#pragma once
// What the two video offers at the end of a level share (the coin multiplier and the claim of a
// completed skin): the services they report to, a claim button that asks for a rewarded video,
// and a no-thanks button that shows only once a countdown on a timer image has run. A component
// keeps one as a member; a video's result that arrives after the component is gone does nothing.

#include <functional>
#include <memory>

#include "game/managers/RewardedAdResult.h"

namespace engine {
class AnalyticsService;
class Button;
class Engine;
class Image;
class Injector;
class SignalBus;
} // namespace engine

namespace game {

class AdManager;
class IHyperCasualPreferencesManager;

class RewardedOffer {
public:
    // The ad manager, the scene's signal bus, the preferences (the level index for events) and
    // the analytics service.
    void Inject(engine::Injector& in);
    // Hooks the two buttons; either may be missing.
    static void Hook(engine::Button* claim, std::function<void()> onClaim, engine::Button* noThanks,
                     std::function<void()> onNoThanks);
    // Shows `claim` and hides `noThanks`, which shows once `timer`'s fill has run linearly down to 0
    // over `seconds` (at once without a timer).
    static void StartCountdown(engine::Engine& engine, engine::Button* claim, engine::Button* noThanks,
                               engine::Image* timer, float seconds);
    // Shows or hides a button's object; no button, nothing.
    static void SetShown(engine::Button* button, bool shown);
    // Asks for a rewarded video; `onResult` runs only while this offer lives.
    void ShowRewarded(std::function<void(RewardedAdResult)> onResult);
    // From now on a video's result does nothing (for a component being torn down).
    void Forget() { _alive.reset(); }
    [[nodiscard]] bool IsAdLoaded() const;
    [[nodiscard]] int LevelIndex() const;
    [[nodiscard]] engine::SignalBus& Signals() const { return *_signalBus; }
    [[nodiscard]] engine::AnalyticsService& Analytics() const { return *_analytics; }

private:
    AdManager* _adManager = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IHyperCasualPreferencesManager* _preferences = nullptr;
    engine::AnalyticsService* _analytics = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace game
