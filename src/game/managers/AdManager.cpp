/*
 * Connects the game to the ad service through callbacks. Start registers them and asks for the
 * remote values, whose arrival starts the interstitial countdown. When that runs out it sets
 * _canShowInterstitial, which ShowInterstitial needs; the opening of the ad clears the flag and
 * picks the next interval, and its closing starts that interval. Rewarded videos take a separate
 * path: ShowRewarded keeps the requester's action, and OnRewardedAdResultCallback runs it with the
 * result.
 */
#include "game/managers/AdManager.h"

#include "engine/Engine.h"
#include "engine/di/Container.h"
#include "engine/i18n/Localization.h"
#include "engine/services/AdService.h"
#include "game/managers/AdSettings.h"
#include "game/managers/RemoteConfigManager.h"
#include "game/managers/TimerManager.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/views/AdInfoView.h"

namespace game {

// The wrapper holds a weak pointer to _self, a shared cell containing this manager's address. Once
// OnDestroy resets the cell, lock() yields null and the call does nothing. The cell does not own
// the manager, so a callback never keeps it alive.
template <class... Args>
std::function<void(Args...)> AdManager::Guarded(void (AdManager::*handler)(Args...)) {
    return [self = std::weak_ptr<AdManager*>(_self), handler](Args... args) {
        if (const auto manager = self.lock()) {
            ((**manager).*handler)(args...);
        }
    };
}

void AdManager::Inject(engine::Injector& in) {
    _remoteConfig = &in.Resolve<RemoteConfigManager>();
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
    _adService = &in.Resolve<engine::AdService>();
    _localization = &in.Resolve<engine::Localization>();
    const AdSettings& settings = in.Resolve<AdSettings>();
    _appKey = settings.appKey;
    _bannerAdUnits = {settings.bannerUnitId};
    _interstitialAdUnits = {settings.interstitialUnitId};
    _rewardedVideoAdUnits = {settings.rewardedUnitId};
}

// [SECTION] start-up and the service's events

void AdManager::Start() {
    if (!_appKey.empty()) {
        _adService->LoadBanner();
        // These two subscriptions are made before Init, so an event raised from inside Init
        // already finds them.
        _initializedSubscription =
            _adService->initialized.Subscribe(Guarded<const std::string&>(&AdManager::OnAdsSdkInitialize));
        _rewardedLoadedSubscription = _adService->rewardedVideoLoaded.Subscribe(
            Guarded<const std::string&>(&AdManager::OnRewardedLoaded));
        _adService->Init(_appKey, _rewardedVideoAdUnits, _bannerAdUnits, _interstitialAdUnits, false);
        _adService->SetRewardedResultCallback(
            [self = std::weak_ptr<AdManager*>(_self)](engine::RewardedVideoResult result) {
                // The cast carries the number over unchanged, so the two enumerations must give
                // the same values to failed, skipped and finished.
                if (const auto manager = self.lock()) {
                    (**manager).OnRewardedAdResultCallback(static_cast<RewardedAdResult>(result));
                }
            });
        _adLoadedSubscription =
            _adService->adLoaded.Subscribe(Guarded<const std::string&>(&AdManager::OnBannerLoaded));
        _adService->SetInterstitialClosedCallback(Guarded<>(&AdManager::OnInterstitialClosed));
        _adService->SetInterstitialOpenedCallback(Guarded<>(&AdManager::OnInterstitialShown));
    }
    // Outside the key test, so the remote values are asked for even when the ad service was not
    // started.
    _remoteConfig->Initialize([this] { OnRemoteConfigLoaded(); });
}

void AdManager::OnDestroy() {
    // The callbacks set directly on the service have no subscription to reset; losing this cell is
    // what silences them.
    _self.reset();
    _initializedSubscription.Reset();
    _rewardedLoadedSubscription.Reset();
    _adLoadedSubscription.Reset();
}

void AdManager::OnAdsSdkInitialize(const std::string& /*adUnitId*/) {
    _adService->LoadBanner();
}

void AdManager::OnBannerLoaded(const std::string& /*adUnitId*/) {
    _adService->ShowBanner();
}

void AdManager::OnRewardedLoaded(const std::string& /*adUnitId*/) {
    _rewardedLoaded.Invoke();
}

engine::Subscription AdManager::Subscribe(std::function<void()> rewardedLoaded) {
    return _rewardedLoaded.Subscribe(std::move(rewardedLoaded));
}

// [SECTION] the interstitial countdown

void AdManager::OnRemoteConfigLoaded() {
    // Requested before the countdown starts, so the ad can load while the interval runs.
    _adService->LoadInterstitial();
    SetInterstitialTimeAndStartTimer(_remoteConfig->GetTimerList());
}

void AdManager::SetInterstitialTimeAndStartTimer(const std::vector<float>& timeList) {
    _interstitialTimeList = timeList;
    if (_interstitialTimeList.empty()) {
        return; // the remote values always give one interval; without one there is no countdown
    }
    // The stored index may come from a longer list. With 2 intervals a stored 3 goes back to 0
    // here, before it is used to index the list.
    ResetIfNecessaryTimeListIndex();
    StartInterstitialTimer(_interstitialTimeList[static_cast<std::size_t>(_preferences->GetAdTimeIndex())]);
}

void AdManager::StartInterstitialTimer(float time) {
    // Without a timer manager the countdown never finishes, so the flag stays false and no
    // interstitial is shown.
    if (timerManager != nullptr) {
        timerManager->StartTimer(
            TimeData(InterTimerKey, time, Guarded<>(&AdManager::InterstitialTimerFinished)));
    }
}

void AdManager::InterstitialTimerFinished() {
    _canShowInterstitial = true;
}

void AdManager::ShowInterstitial() {
    // If the interval has run out but no ad is ready, the flag stays set, so a later call can
    // still show one.
    if (_canShowInterstitial && _adService->IsInterstitialReady()) {
        _adService->ShowInterstitial();
    }
}

void AdManager::OnInterstitialShown() {
    // Cleared when the ad opens rather than when it is requested, so a request that opens nothing
    // does not use up the interval.
    _canShowInterstitial = false;
    IncreaseTimeListIndex();
    // The next interval counts from the close, so the list spaces interstitials however long
    // one stays on the screen and whether the level reloads before it closes.
    if (!_interstitialTimeList.empty()) {
        // Read after the index has moved on and kept for OnInterstitialClosed. With 3 intervals,
        // opening at index 2 moves it to 3, which wraps to 0, so the first interval follows.
        _interstitialTime = _interstitialTimeList[static_cast<std::size_t>(_preferences->GetAdTimeIndex())];
    }
}

void AdManager::IncreaseTimeListIndex() {
    _preferences->SetAdTimeIndex(_preferences->GetAdTimeIndex() + 1);
    ResetIfNecessaryTimeListIndex();
}

void AdManager::ResetIfNecessaryTimeListIndex() {
    // A negative index can only come from a damaged record; it starts the list again too.
    const int index = _preferences->GetAdTimeIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= _interstitialTimeList.size()) {
        _preferences->SetAdTimeIndex(0);
    }
}

void AdManager::OnInterstitialClosed() {
    StartInterstitialTimer(_interstitialTime);
}

// [SECTION] rewarded videos

bool AdManager::IsRewardedVideoAvailable() const {
    return _adService->IsRewardedVideoAvailable();
}

void AdManager::ShowRewarded(RewardedAction rewardedAction) {
    // Stored before the availability test, because the failure path below calls it at once.
    _rewardedWatched = std::move(rewardedAction);
    if (!IsRewardedVideoAvailable()) {
        _adService->ReportUnavailableRewarded();
        OnRewardedAdResultCallback(RewardedAdResult::Failed);
        return;
    }
    if (timerManager != nullptr) {
        // Stops a countdown still running, whatever the video's result. One that has already run
        // out is not affected here: its flag is cleared only by a Finished result.
        timerManager->Stop(InterTimerKey);
    }
    _adService->ShowRewardedVideo();
}

// Reached from the service's callback and directly from ShowRewarded when no video is ready. The
// message is put up before the requester's action runs, and a missing view drops only the message,
// not the action.
void AdManager::OnRewardedAdResultCallback(RewardedAdResult result) {
    switch (result) {
    case RewardedAdResult::Failed:
        if (adInfoView != nullptr) {
            adInfoView->Show(Translate(FAILED_TERM));
        }
        break;
    case RewardedAdResult::Skipped:
        if (adInfoView != nullptr) {
            adInfoView->Show(Translate(SKIPPED_TERM));
        }
        break;
    case RewardedAdResult::Finished:
        _canShowInterstitial = false;
        break;
    }
    if (_rewardedWatched) {
        // A copy: the requester may ask for the next video from inside its callback.
        const RewardedAction action = _rewardedWatched;
        action(result);
    }
}

std::string AdManager::Translate(const char* term) const {
    return _localization->Translate(term);
}

} // namespace game
