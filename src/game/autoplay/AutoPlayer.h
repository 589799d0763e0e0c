#pragma once
// A plain player for tests, benchmarks and balance runs, put into each game scene by whoever runs
// it. When a ball is ready it taps the screen point of the remaining block nearest the screen
// centre (the held piece whose projection is closest to the centre), through the engine's input
// like a finger. A panel that asks something of the player (the rate-us panel) is declined with a
// tap on its no button; a tutorial is followed (AutoPlayTutorial). Once the level has ended it hands one
// report to its listener, in the frame the level ended (before the scene reloads).
//
// Offers paid with a rewarded video are taken only when the ad service lets every video end
// watched (--ads finish, `takeOffers`); otherwise the player declines them. Whoever takes an offer
// for the player (boosters, upgrades, the coin multiplier) calls CountVideoWatched once its
// reward has come, so the report counts every video watched in the level.

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/util/Subscription.h"
#include "game/autoplay/AutoPlayTutorial.h"
#include "game/autoplay/AutoPlayUpgrades.h"
#include "game/autoplay/EndOfLevelPopupPlayer.h"

namespace engine {
class SceneObject;
class SignalBus;
} // namespace engine

namespace game {

class GameSceneMediator;
class LevelLoaderSystem;
class FallObjectController;
class GameScene;
class AutoPlayBoosters;
class IHyperCasualPreferencesManager;
class ShopController;

struct AutoPlayReport {
    std::int32_t level = 0; // the level number shown
    std::int32_t entry = 0; // its table entry
    bool won = false;
    std::int32_t collapse = 0;
    std::int32_t coinsEarned = 0;
    std::int32_t coinsTotal = 0; // the stored balance after the level's coins
    int ballsDropped = 0;
    int piecesFreed = 0;
    int piecesDisplaced = 0;     // % of pieces moved over half a piece, per block, averaged as collapse
    int piecesFloating = 0;      // held pieces with no held path to the ground
    float setWidth = 0.0f;       // share of the screen's width the set spans before the first drop
    float uiCover = 0.0f;        // share of the set's outline under shown interface then
    int videosWatched = 0;       // rewarded videos watched to the end in the level
    std::int32_t multiplier = 1; // of the coins the end-of-level popup credited
    std::int32_t coinsSpent = 0; // on upgrades (and balls) before the level's first drop
    std::int32_t ball = 0;       // catalogue id of the ball in use after the level
    UpgradeLevels upgrades;      // after the level
    double simSeconds = 0.0;     // frame time from the scene's first frame to the level's end
};

class AutoPlayer : public engine::Component {
public:
    static constexpr float FIRST_TAP_DELAY = 0.5f; // seconds after the level's first frame
    static constexpr float BALL_INTERVAL = 1.5f;   // seconds from a drop to the next tap
    static constexpr float RETRY_INTERVAL = 0.25f; // after a tap that dropped nothing

    static constexpr double MAX_LEVEL_SECONDS = 300.0; // a level still running by then is stuck
    static constexpr const char* RATE_US_PANEL = "RateUsPanel";
    static constexpr const char* START_CAMERA = "StartCamera";
    static constexpr const char* RATE_US_NO_BUTTON = "RateUsNoButton";

    AutoPlayer();
    ~AutoPlayer() override;

    std::function<void(const AutoPlayReport&)> onLevelEnd;
    // Called once when the level has run MAX_LEVEL_SECONDS without ending.
    std::function<void()> onStuck;
    // Take the offers a player would take for a video; set from the ad service when the player
    // starts.
    bool takeOffers = false;
    // Buy upgrades with the coins before the level's first drop (the cheapest affordable one, until
    // none is); set before the player starts.
    bool buyUpgrades = true;
    // With buyUpgrades: the last level number at which it buys (0: every level), so a run shows
    // what the levels after it are without purchases.
    int buyUntilLevel = 0;
    // Then buy the cheapest common ball the coins afford, once the market has nothing more to sell,
    // and put it in use; set before the player starts.
    bool buyBalls = false;

    // One more video watched to the end for an offer taken.
    void CountVideoWatched() { ++_videosWatched; }
    [[nodiscard]] int GetVideosWatched() const { return _videosWatched; }
    // Taps the centre of the named object's rectangle, if it is shown, like a finger; true when it
    // did. Nothing within RETRY_INTERVAL of the last tap, so a press is not doubled.
    bool TapObject(const char* name, double now);
    bool TapObject(engine::SceneObject* object, double now);
    // Frame time of the latest drop, or a negative value before the first.
    [[nodiscard]] double GetLastDropTime() const { return _lastDropTime; }

    // The point the player would tap now: the projection of the held piece nearest the screen
    // centre, or the centre itself when no piece is held.
    [[nodiscard]] static glm::vec2 ChooseTapPoint(const GameScene& scene);

    // What it plays with, from the game scene's container: a scene without one of them stops the
    // player where it is added, with the container's error naming the type.
    void Inject(engine::Injector& in) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    [[nodiscard]] bool IsBallReady(double now) const;
    // With buyBalls, once per level after the upgrades: one ball from the shop. Never holds the
    // player up (false).
    bool VisitShop();
    [[nodiscard]] int CountFreedPieces() const;
    // How the set shows at rest before the first drop: its width on screen and the interface over it.
    void MeasureFraming();
    // Taps the no button of an open rate-us panel; true when it did.
    bool DeclineOpenPanel(double now);
    // A video that paid nothing leaves the ad message up, and it takes every press until read.
    bool DismissAdMessage(double now);
    // Hands the level's report to the listener once; `popupCoins` are what leaving the
    // end-of-level popup credited (0 when the level ended without one).
    void ReportLevelEnd(std::int32_t popupCoins);

    GameScene* _scene = nullptr;
    GameSceneMediator* _mediator = nullptr;
    LevelLoaderSystem* _levelLoader = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    ShopController* _shop = nullptr;
    IHyperCasualPreferencesManager* _preferences = nullptr;
    double _startTime = 0.0;
    double _lastDropTime = -1.0;
    double _lastTapTime = -1.0;
    // Found once at Start: the scene builds them all, and a name search every frame walks the tree.
    engine::SceneObject* _rateUsPanel = nullptr;
    engine::SceneObject* _rateUsNo = nullptr;
    engine::SceneObject* _adInfoOk = nullptr;
    float _lastBallCount = 0.0f;
    int _ballsDropped = 0;
    bool _reported = false;
    bool _framingMeasured = false;
    float _setWidth = 0.0f;
    float _uiCover = 0.0f;
    bool _shopped = false;          // the level's look into the shop is done
    std::int32_t _coinsOnBalls = 0; // spent in the shop this level
    bool _stuck = false;
    int _videosWatched = 0;
    std::unique_ptr<AutoPlayBoosters> _boosters;
    std::unique_ptr<AutoPlayUpgrades> _upgrades;
    AutoPlayTutorial _tutorial;
    EndOfLevelPopupPlayer _popupPlayer;
    // Lets the popup's signal find nothing to report to once the player is gone.
    engine::Subscription _levelEndSubscription;
};

} // namespace game
