/*
 * Simulates ad loading and showing with countdowns that LateFrame advances, while the policy
 * decides what a request leads to. Init starts the set-up countdown; when it runs out, loads
 * begin, and a finished load raises a ready flag that the show methods check. A show opens a panel
 * or queues its outcome, and the end of a panel queues one too. LateFrame delivers what is queued
 * and then refreshes the overlay.
 */
#include "engine/services/AdService.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/EventLog.h"

namespace engine {

namespace {

constexpr const char* SERVICE = "ads";

const char* ResultName(RewardedVideoResult result) {
    switch (result) {
    case RewardedVideoResult::Failed:
        return "failed";
    case RewardedVideoResult::Skipped:
        return "skipped";
    case RewardedVideoResult::Finished:
        return "finished";
    }
    return "failed";
}

} // namespace

// [SECTION] set-up and policy

AdService::AdService(Engine& engine, EventLog& log, AdPolicy policy)
    : _engine(&engine), _log(&log), _policy(policy) {}

AdService::~AdService() = default;

std::optional<AdPolicy> AdService::PolicyFromName(std::string_view name) {
    for (const AdPolicy policy :
         {AdPolicy::Panel, AdPolicy::Finish, AdPolicy::Skip, AdPolicy::Fail, AdPolicy::None}) {
        if (name == PolicyName(policy)) {
            return policy;
        }
    }
    return std::nullopt;
}

const char* AdService::PolicyName(AdPolicy policy) {
    switch (policy) {
    case AdPolicy::Panel:
        return "panel";
    case AdPolicy::Finish:
        return "finish";
    case AdPolicy::Skip:
        return "skip";
    case AdPolicy::Fail:
        return "fail";
    case AdPolicy::None:
        return "none";
    }
    return "none";
}

void AdService::SetPolicy(AdPolicy policy) {
    _policy = policy;
    // Under Fail and None a banner has no fill, so a shown one goes away at once. Switching back
    // does not bring it back; that takes another ShowBanner.
    if (!Fills(false)) {
        HideBanner();
    }
}

void AdService::Init(const std::string& appKey, const std::vector<std::string>& rewardedUnits,
                     const std::vector<std::string>& bannerUnits,
                     const std::vector<std::string>& interstitialUnits, bool debug) {
    // Tested before the arguments, so a repeated call is logged and ignored even with empty lists,
    // and does not throw.
    if (_initStarted) {
        Line("init", "again", true);
        return;
    }
    // Checked before any member changes: after the throw the service still counts as not started,
    // and a corrected Init call works.
    if (appKey.empty() || rewardedUnits.empty() || bannerUnits.empty() || interstitialUnits.empty()) {
        throw std::invalid_argument("the ad service needs an application key and one unit of each kind");
    }
    _initStarted = true;
    _rewardedUnits = rewardedUnits;
    _bannerUnits = bannerUnits;
    _interstitialUnits = interstitialUnits;
    _initLeft = INIT_SECONDS;
    nlohmann::ordered_json line;
    line["service"] = SERVICE;
    line["event"] = "init";
    line["policy"] = PolicyName(_policy);
    line["debug"] = debug;
    _log->Append(line);
}

const std::string& AdService::Unit(const std::vector<std::string>& units) const {
    // Static, because the method returns a reference that must outlive the call when the list is
    // empty. Of a filled list, the first unit alone is used.
    static const std::string none;
    return units.empty() ? none : units.front();
}

bool AdService::Fills(bool isRewarded) const {
    switch (_policy) {
    case AdPolicy::Panel:
    case AdPolicy::Finish:
    case AdPolicy::Skip:
        return true;
    case AdPolicy::Fail:
        return isRewarded;
    case AdPolicy::None:
        return false;
    }
    return false;
}

// [SECTION] requests

void AdService::StartLoad(Loading& loading) {
    // Before set-up ends only the wish is kept, so several early calls become one load.
    if (!_initialized) {
        loading.asked = true;
        return;
    }
    // A load under way keeps its remaining time: asking again at 0.2 seconds left does not put it
    // back to 0.5.
    if (!loading.left) {
        loading.left = LOAD_SECONDS;
    }
}

void AdService::LoadBanner() {
    Line("load_banner");
    StartLoad(_bannerLoad);
}

void AdService::ShowBanner() {
    // A refused show is not remembered: a banner that finishes loading later stays hidden until
    // ShowBanner is called again.
    const bool shown = _bannerLoaded && Fills(false);
    Line("show_banner", "shown", shown);
    _bannerShown = shown;
}

void AdService::HideBanner() {
    _bannerShown = false;
}

void AdService::LoadInterstitial() {
    Line("load_interstitial");
    StartLoad(_interstitialLoad);
}

bool AdService::IsInterstitialReady() const {
    return _interstitialReady && Fills(false) && _showing == Showing::Nothing;
}

void AdService::ShowInterstitial() {
    const bool ready = IsInterstitialReady();
    Line("show_interstitial", "ready", ready);
    if (!ready) {
        return;
    }
    _interstitialReady = false;
    Line("interstitial_opened", "unit", Unit(_interstitialUnits));
    if (UsesOverlay()) {
        OpenPanel(Showing::Interstitial);
    } else {
        // Without a panel the ad closes at once, but the close is only counted here, so the opened
        // callback below runs before the closed one.
        ++_pendingInterstitialCloses;
    }
    if (_onInterstitialOpened) {
        // A copy: the handler may set another.
        auto opened = _onInterstitialOpened;
        opened();
    }
}

bool AdService::IsRewardedVideoAvailable() const {
    return _rewardedReady && Fills(true) && _showing == Showing::Nothing;
}

void AdService::ShowRewardedVideo() {
    const bool available = IsRewardedVideoAvailable();
    Line("show_rewarded", "available", available);
    if (!available) {
        _pendingResults.push_back(RewardedVideoResult::Failed);
        return;
    }
    // The replacement is requested in DeliverResult, not here, so under Panel it starts loading
    // only after the panel has ended.
    _rewardedReady = false;
    switch (_policy) {
    case AdPolicy::Panel:
        OpenPanel(Showing::Rewarded);
        break;
    case AdPolicy::Finish:
        _pendingResults.push_back(RewardedVideoResult::Finished);
        break;
    case AdPolicy::Skip:
        _pendingResults.push_back(RewardedVideoResult::Skipped);
        break;
    case AdPolicy::Fail:
    case AdPolicy::None:
        _pendingResults.push_back(RewardedVideoResult::Failed);
        break;
    }
}

void AdService::ReportUnavailableRewarded() {
    Line("show_rewarded", "available", false);
    Line("rewarded_result", "result", ResultName(RewardedVideoResult::Failed));
}

void AdService::SetRewardedResultCallback(std::function<void(RewardedVideoResult)> callback) {
    _onRewardedResult = std::move(callback);
}
void AdService::SetInterstitialOpenedCallback(std::function<void()> callback) {
    _onInterstitialOpened = std::move(callback);
}
void AdService::SetInterstitialClosedCallback(std::function<void()> callback) {
    _onInterstitialClosed = std::move(callback);
}

// [SECTION] the frame's end

void AdService::LateFrame() {
    // Unscaled, because OpenPanel sets the time scale to 0 and a scaled delta would freeze the
    // countdown.
    const float seconds = _engine->GetTime().unscaledDeltaTime;
    if (_initStarted && !_initialized) {
        _initLeft -= seconds;
        if (_initLeft <= 0.0f) {
            // Set before the StartLoad calls, which would otherwise only note the request again.
            // Loads begun here lose no time until the next frame, since AdvanceLoads sits in the
            // other branch.
            _initialized = true;
            Line("initialized");
            for (Loading* loading : {&_bannerLoad, &_interstitialLoad}) {
                if (loading->asked) {
                    loading->asked = false;
                    StartLoad(*loading);
                }
            }
            StartLoad(_rewardedLoad);
            initialized.Invoke(Unit(_rewardedUnits));
        }
    } else if (_initialized) {
        AdvanceLoads(seconds);
    }
    if (_showing != Showing::Nothing) {
        _panelLeft = std::max(0.0f, _panelLeft - seconds);
        if (_panelLeft <= 0.0f) {
            EndPanel(true);
        }
    }
    // Taken first: a handler may show the next ad, whose result waits for the next frame.
    const auto results = std::exchange(_pendingResults, {});
    for (const RewardedVideoResult result : results) {
        DeliverResult(result);
    }
    // Taken after the results have run, so an interstitial that a result handler shows under
    // Finish or Skip still closes in this frame; one shown by a close handler waits for the next.
    for (int closes = std::exchange(_pendingInterstitialCloses, 0); closes > 0; --closes) {
        DeliverInterstitialClosed();
    }
    RefreshOverlay();
}

// Counts the running loads down and handles those that end. The lambda returns true once per load,
// on the frame its time runs out: with frames of 0.2 seconds, 0.5 goes to 0.3, 0.1 and then -0.1,
// which ends the load and clears its time.
void AdService::AdvanceLoads(float seconds) {
    const auto advance = [seconds](Loading& loading) {
        if (!loading.left) {
            return false;
        }
        *loading.left -= seconds;
        if (*loading.left > 0.0f) {
            return false;
        }
        loading.left.reset();
        return true;
    };
    if (advance(_bannerLoad)) {
        // Set even when the policy does not fill, then without a line or event; if SetPolicy later
        // picks one that does, the ad is ready without another load.
        _bannerLoaded = true;
        if (Fills(false)) {
            Line("banner_loaded", "unit", Unit(_bannerUnits));
            adLoaded.Invoke(Unit(_bannerUnits));
        }
    }
    if (advance(_interstitialLoad)) {
        _interstitialReady = true;
        if (Fills(false)) {
            Line("interstitial_loaded", "unit", Unit(_interstitialUnits));
        }
    }
    if (advance(_rewardedLoad)) {
        _rewardedReady = true;
        if (Fills(true)) {
            Line("rewarded_loaded", "unit", Unit(_rewardedUnits));
            rewardedVideoLoaded.Invoke(Unit(_rewardedUnits));
        }
    }
}

void AdService::DeliverResult(RewardedVideoResult result) {
    Line("rewarded_result", "result", ResultName(result));
    // The next video loads as soon as one has been used.
    if (_initialized && !_rewardedReady) {
        StartLoad(_rewardedLoad);
    }
    if (_onRewardedResult) {
        auto callback = _onRewardedResult;
        callback(result);
    }
}

void AdService::DeliverInterstitialClosed() {
    Line("interstitial_closed", "unit", Unit(_interstitialUnits));
    if (_onInterstitialClosed) {
        auto callback = _onInterstitialClosed;
        callback();
    }
}

// [SECTION] the panel

void AdService::OpenPanel(Showing what) {
    _showing = what;
    _panelLeft = what == Showing::Rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
    // Play waits while the ad is on the screen, as it does behind a real one.
    Time& time = _engine->GetTime();
    // Both callers require _showing to be Nothing, so panels do not nest; a second opening would
    // save the 0 set below and leave play stopped afterwards.
    _pausedTimeScale = time.timeScale;
    time.timeScale = 0.0f;
}

void AdService::ClosePanel() {
    if (_showing != Showing::Nothing) {
        EndPanel(false);
    }
}

// Both ways out meet here: LateFrame passes true when the countdown ran out, ClosePanel passes
// false. A rewarded video becomes Finished or Skipped accordingly, whatever the policy is by then;
// an interstitial closes the same either way.
void AdService::EndPanel(bool finishedCountdown) {
    const Showing ended = std::exchange(_showing, Showing::Nothing);
    _engine->GetTime().timeScale = _pausedTimeScale;
    if (ended == Showing::Rewarded) {
        _pendingResults.push_back(finishedCountdown ? RewardedVideoResult::Finished
                                                    : RewardedVideoResult::Skipped);
    } else {
        ++_pendingInterstitialCloses;
    }
}

// [SECTION] lines

void AdService::Line(std::string_view event) {
    nlohmann::ordered_json line;
    line["service"] = SERVICE;
    line["event"] = event;
    _log->Append(line);
}

// Ordered JSON keeps the keys as inserted, so service and event lead the line.
void AdService::Line(std::string_view event, const char* key, const nlohmann::ordered_json& value) {
    nlohmann::ordered_json line;
    line["service"] = SERVICE;
    line["event"] = event;
    line[key] = value;
    _log->Append(line);
}

} // namespace engine
