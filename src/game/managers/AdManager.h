#pragma once
// The game's one way to the ad service, a component of the game scene (a new one every level).
// On its first frame it starts the service, keeps a banner up and starts the interstitial
// countdown with the remote interval at the stored index. Interstitials are offered only when a
// level ends (ShowInterstitial) and show only when the countdown has run out and one is ready;
// each one shown moves the stored index on, wrapping after the last interval. A rewarded video
// stops the countdown, and a finished one also uses up an interval already run out, so no
// interstitial follows it in the same level.
//
// Rewarded videos for the features that pay for one: ShowRewarded calls its action once with the
// result, later (at the end of a frame) or, when no video is ready, at once with Failed. Pay only
// on Finished. Failed and Skipped also show the AdInfoView with the reason, in the player's
// language. Callbacks never reach a manager whose scene is gone.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/util/Event.h"
#include "game/managers/RewardedAdResult.h"

namespace engine {
class AdService;
class Localization;
enum class RewardedVideoResult;
} // namespace engine

namespace game {

class AdInfoView;
class IHyperCasualPreferencesManager;
class RemoteConfigManager;
class TimerManager;

class AdManager : public engine::Component {
public:
    static constexpr const char* InterTimerKey = "InterTimerKey";
    // Terms of the translation table for the AdInfoView's messages.
    static constexpr const char* FAILED_TERM = "ad_info_failed";   // "Sorry for issue. Please try again."
    static constexpr const char* SKIPPED_TERM = "ad_info_skipped"; // "You should watch entire video ..."

    using RewardedAction = std::function<void(RewardedAdResult)>;

    // Scene data.
    TimerManager* timerManager = nullptr;
    AdInfoView* adInfoView = nullptr;

    // The ad service and its build settings, the remote values, the stored index and the terms.
    // Without a service (a scene built without the project) no ad is ever ready.
    void Inject(engine::Injector& in) override;

    // `rewardedLoaded` runs every time the service reports a loaded rewarded video, while this
    // manager lives.
    [[nodiscard]] engine::Subscription Subscribe(std::function<void()> rewardedLoaded);
    [[nodiscard]] bool IsRewardedVideoAvailable() const;
    // At a level's end: shows an interstitial if the countdown allows and one is ready; else
    // nothing (the chance is not kept).
    void ShowInterstitial();
    // Runs a rewarded video and calls `rewardedAction` with its result (see above). A later
    // request replaces the requester of one still running.
    void ShowRewarded(RewardedAction rewardedAction);

    // For tools and tests.
    [[nodiscard]] bool CanShowInterstitial() const { return _canShowInterstitial; }
    [[nodiscard]] const std::vector<float>& GetInterstitialTimeList() const { return _interstitialTimeList; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnAdsSdkInitialize(const std::string& adUnitId);
    void OnBannerLoaded(const std::string& adUnitId);
    void OnRewardedLoaded(const std::string& adUnitId);
    void OnRemoteConfigLoaded();
    void SetInterstitialTimeAndStartTimer(const std::vector<float>& timeList);
    void StartInterstitialTimer(float time);
    void InterstitialTimerFinished();
    void OnInterstitialShown();
    void IncreaseTimeListIndex();
    void ResetIfNecessaryTimeListIndex();
    void OnInterstitialClosed();
    void OnRewardedAdResultCallback(RewardedAdResult result);
    [[nodiscard]] std::string Translate(const char* term) const;
    // Wraps a handler so that it does nothing once this manager is gone.
    template <class... Args> std::function<void(Args...)> Guarded(void (AdManager::*handler)(Args...));

    RemoteConfigManager* _remoteConfig = nullptr;
    IHyperCasualPreferencesManager* _preferences = nullptr;
    engine::AdService* _adService = nullptr;
    const engine::Localization* _localization = nullptr;
    std::vector<std::string> _bannerAdUnits;
    std::vector<std::string> _interstitialAdUnits;
    std::vector<std::string> _rewardedVideoAdUnits;
    std::string _appKey;
    bool _canShowInterstitial = false;
    RewardedAction _rewardedWatched;
    // The countdown started when an interstitial closes: the interval at the index after it.
    float _interstitialTime = 0.0f;
    std::vector<float> _interstitialTimeList;
    engine::Event<> _rewardedLoaded;

    // The service's events, left when the manager goes.
    engine::Subscription _initializedSubscription;
    engine::Subscription _rewardedLoadedSubscription;
    engine::Subscription _adLoadedSubscription;
    // Shared with every callback handed out; gone with the manager.
    std::shared_ptr<AdManager*> _self = std::make_shared<AdManager*>(this);
};

} // namespace game
