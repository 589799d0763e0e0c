#pragma once
// The local ad service: a banner, interstitials and rewarded videos. After Init (and its short
// set-up), ads "load" after a short delay of unscaled time; a rewarded video loads by itself after
// set-up and after every show, banners and interstitials when asked. What a shown ad does is the
// policy's choice:
//   Panel   a full-screen panel on a canvas above all others, on unscaled time, with play paused
//           (time scale 0) while it shows: a rewarded video counts 5 seconds down and ends Finished,
//           or Skipped when its close button is pressed first; an interstitial counts 3 seconds and
//           closes by itself or by the button. The banner is a strip along the bottom of the screen.
//   Finish, Skip   every rewarded video ends Finished / Skipped, interstitials open and close at
//           once, the banner is the same strip.
//   Fail    rewarded videos load, but every one shown ends Failed; no banner or interstitial fills.
//   None    nothing ever fills: no video, no interstitial, no banner.
// Results and closes come at the end of a frame (the LateFrame step), never inside the call that
// showed the ad; the interstitial-opened callback runs inside ShowInterstitial. Every request and
// every result is one line of the event log with "service":"ads". Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/EngineSystem.h"
#include "engine/util/Event.h"

namespace engine {

class Button;
class Engine;
class EventLog;
class SceneObject;
class Text;

enum class AdPolicy { Panel, Finish, Skip, Fail, None };

// How a rewarded video ended; the numbers are those callers store and compare.
enum class RewardedVideoResult { Failed = 0, Skipped = 1, Finished = 2 };

class AdService : public EngineSystem {
public:
    static constexpr float INIT_SECONDS = 0.25f;        // set-up after Init
    static constexpr float LOAD_SECONDS = 0.5f;         // from a load request to a loaded ad
    static constexpr float REWARDED_SECONDS = 5.0f;     // the rewarded panel's countdown
    static constexpr float INTERSTITIAL_SECONDS = 3.0f; // the interstitial panel's countdown
    static constexpr int OVERLAY_SORTING_ORDER = 1000;  // above every canvas of the game
    // Object names of the overlay (for tests and UI automation).
    static constexpr const char* PANEL_NAME = "AdPanel";
    static constexpr const char* CLOSE_BUTTON_NAME = "AdCloseButton";
    static constexpr const char* BANNER_NAME = "AdBanner";
    static constexpr const char* REWARDED_TITLE = "Rewarded video";
    static constexpr const char* INTERSTITIAL_TITLE = "Advertisement";

    AdService(Engine& engine, EventLog& log, AdPolicy policy);
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // "panel", "finish", "skip", "fail", "none"; nothing for another name.
    [[nodiscard]] static std::optional<AdPolicy> PolicyFromName(std::string_view name);
    [[nodiscard]] static const char* PolicyName(AdPolicy policy);
    [[nodiscard]] AdPolicy GetPolicy() const { return _policy; }
    // Applies from the next load and show; an ad already loaded stays loaded (None and Fail unload
    // what they never fill).
    void SetPolicy(AdPolicy policy);

    // Starts the service; `initialized` fires once set-up is done. Throws std::invalid_argument when
    // the key or one of the unit lists is empty. A later call changes nothing (its line says so).
    void Init(const std::string& appKey, const std::vector<std::string>& rewardedUnits,
              const std::vector<std::string>& bannerUnits, const std::vector<std::string>& interstitialUnits,
              bool debug);
    [[nodiscard]] bool IsInitialized() const { return _initialized; }

    // Loads asked for before set-up is done start when it is.
    void LoadBanner();
    void ShowBanner(); // shows the loaded banner; without one, nothing
    void HideBanner();
    [[nodiscard]] bool IsBannerShown() const { return _bannerShown; }

    void LoadInterstitial();
    [[nodiscard]] bool IsInterstitialReady() const;
    // Shows the ready interstitial (used up by the show); without one, nothing.
    void ShowInterstitial();

    [[nodiscard]] bool IsRewardedVideoAvailable() const;
    // Shows the ready video; without one the result is Failed, at the end of the frame too.
    void ShowRewardedVideo();
    // For a caller that answers a request itself, at once, when no video is ready: puts the
    // request and its Failed result in the log; no callback runs.
    void ReportUnavailableRewarded();

    // A panel is on the screen.
    [[nodiscard]] bool IsShowingPanel() const { return _showing != Showing::Nothing; }
    // Seconds the panel's countdown has left (0 without a panel).
    [[nodiscard]] float GetPanelSecondsLeft() const {
        return _showing != Showing::Nothing ? _panelLeft : 0.0f;
    }
    // The close button's press (also for tools): skips a rewarded video that is still counting.
    void ClosePanel();

    // Each passes the ad unit identifier concerned; handlers add up.
    Event<const std::string&> initialized;
    Event<const std::string&> rewardedVideoLoaded;
    Event<const std::string&> adLoaded; // a banner loaded
    // One handler each; setting one replaces the previous one, an empty one removes it.
    void SetRewardedResultCallback(std::function<void(RewardedVideoResult)> callback);
    void SetInterstitialOpenedCallback(std::function<void()> callback);
    void SetInterstitialClosedCallback(std::function<void()> callback);

    // EngineSystem: counts the delays and the panel down, delivers results.
    void LateFrame() override;

private:
    enum class Showing { Nothing, Rewarded, Interstitial };
    // A load on its way: seconds until it is done, or none.
    struct Loading {
        std::optional<float> left;
        bool asked = false; // asked before set-up; starts with it
    };

    void Line(std::string_view event);
    void Line(std::string_view event, const char* key, const nlohmann::ordered_json& value);
    void StartLoad(Loading& loading);
    [[nodiscard]] bool Fills(bool isRewarded) const;
    [[nodiscard]] bool UsesOverlay() const { return _policy == AdPolicy::Panel; }
    void AdvanceLoads(float seconds);
    void EndPanel(bool finishedCountdown);
    void DeliverResult(RewardedVideoResult result);
    void DeliverInterstitialClosed();
    void OpenPanel(Showing what);
    void BuildOverlay();
    void RefreshOverlay();
    [[nodiscard]] const std::string& Unit(const std::vector<std::string>& units) const;

    Engine* _engine;
    EventLog* _log;
    AdPolicy _policy;
    bool _initStarted = false;
    bool _initialized = false;
    float _initLeft = 0.0f;
    std::vector<std::string> _rewardedUnits;
    std::vector<std::string> _bannerUnits;
    std::vector<std::string> _interstitialUnits;

    Loading _bannerLoad;
    Loading _interstitialLoad;
    Loading _rewardedLoad;
    bool _bannerLoaded = false;
    bool _bannerShown = false;
    bool _interstitialReady = false;
    bool _rewardedReady = false;

    Showing _showing = Showing::Nothing;
    float _panelLeft = 0.0f;
    float _pausedTimeScale = 1.0f;
    // Results decided by a policy, delivered at the frame's end.
    std::vector<RewardedVideoResult> _pendingResults;
    int _pendingInterstitialCloses = 0;

    std::function<void(RewardedVideoResult)> _onRewardedResult;
    std::function<void()> _onInterstitialOpened;
    std::function<void()> _onInterstitialClosed;

    // The overlay, kept across scene loads; built on first use.
    SceneObject* _overlay = nullptr;
    SceneObject* _panel = nullptr;
    SceneObject* _banner = nullptr;
    Text* _panelTitle = nullptr;
    Text* _panelCountdown = nullptr;
};

} // namespace engine
