#pragma once
// A one-per-level help bought with a rewarded video. The booster owns one button, shows it only
// while a video is ready, the booster is unused and the shop is closed, runs the video when it is
// pressed and grants the booster when the video finished. Every level has new boosters, so each
// can be used once per level.

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "game/managers/AdManager.h"

namespace engine {
class AnalyticsService;
class Button;
} // namespace engine

namespace game {

class GameManager;
class IHyperCasualPreferencesManager;

class BoosterController : public engine::Component {
public:
    // Scene data: the booster's button (its object is what shows and hides).
    engine::Button* button = nullptr;

    void Inject(engine::Injector& in) override;

    // A rewarded video can be shown now.
    [[nodiscard]] bool IsAdLoaded() const;
    // The shop opens (true) or closes (false): open hides the button; closed shows it again only
    // while a video is ready and the booster is unused.
    void SetIsInShop(bool value);
    void Use() { _isUsed = true; }
    [[nodiscard]] bool IsUsed() const { return _isUsed; }
    [[nodiscard]] GameManager* GetGameManager() const { return _gameManager; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The first-frame set-up: the button's press runs OnClickButton.
    virtual void FirstFrameSetUp();
    // Asks for a rewarded video; its result goes to OnRewardedAction.
    virtual void OnClickButton();
    // The video finished: used, and the button hidden.
    virtual void OnRewardedWatched();

    void HideButton();
    void ShowButton();
    // Sends one of EventManager's rewarded-video events with the stored level number.
    using EventSender = void (*)(engine::AnalyticsService&, int);
    void SendEvent(EventSender send) const;

    IHyperCasualPreferencesManager* _preferences = nullptr;

private:
    void OnShowButton();
    void OnRewardedAction(RewardedAdResult result);

    AdManager* _adManager = nullptr;
    GameManager* _gameManager = nullptr;
    engine::AnalyticsService* _analytics = nullptr;
    bool _isUsed = false;
    bool _isInShop = false;
    // The ad manager keeps the callbacks it is given; they find this false once the booster is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    engine::Subscription _rewardedLoaded;
};

} // namespace game
