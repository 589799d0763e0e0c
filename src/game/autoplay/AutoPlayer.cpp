/*
 * Plays a level by queueing taps into the engine's input and reports the result once. Awake makes
 * sure the dependencies are injected, and Start builds the booster and upgrade policies and
 * subscribes to the level-end signal. Each Update offers the frame to the policies in a fixed
 * order and taps the block only if none claims it. LateUpdate then recognises drops by the fall in
 * the ball count, and those times pace the next taps. The signal handler and LateUpdate can both
 * send the report, and a shared flag lets only the first one through.
 */
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>

#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdService.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/AutoPlayBoosters.h"
#include "game/autoplay/AutoPlayShop.h"
#include "game/economy/shop/ShopController.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/BreakableObjectController.h"
#include "game/entities/blocks/BreakableObjectSupport.h"
#include "game/entities/camera/SetOnScreen.h"
#include "game/entities/play/DesignTool.h"
#include "game/flow/GameScene.h"
#include "game/flow/GameSceneMediator.h"
#include "game/flow/LevelLoaderSystem.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/scenes/AdObjectsBuilder.h"
#include "game/signals/NextLevelButtonPressedSignal.h"
#include "game/views/GameView.h"
#include "utils/LayerNames.h"

namespace game {

// Constructor and destructor are defined here because AutoPlayBoosters is a complete type in this
// file, which the default deleter of a unique_ptr needs.
AutoPlayer::AutoPlayer() = default;
AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::Inject(engine::Injector& in) {
    _scene = &in.Resolve<GameScene>();
    _mediator = &in.Resolve<GameSceneMediator>();
    _levelLoader = &in.Resolve<LevelLoaderSystem>();
    _signalBus = &in.Resolve<engine::SignalBus>();
    _shop = &in.Resolve<ShopController>();
    _preferences = &in.Resolve<IHyperCasualPreferencesManager>();
}

void AutoPlayer::Awake() {
    // Put into a scene that is already built, so nothing injected it: its scene's container does.
    if (_scene != nullptr) {
        return;
    }
    engine::Container* container = GetSceneObject().GetScene().GetContainer();
    // Failing here names the object at fault; otherwise Start would dereference pointers that were
    // never set.
    if (container == nullptr) {
        throw std::logic_error("AutoPlayer on '" + GetSceneObject().GetName() +
                               "': its scene has no container, so it has no game to play");
    }
    container->InjectComponent(*this);
}

void AutoPlayer::Start() {
    // Offers are worth taking only when every video is watched to the end.
    const auto* ads = GetEngine().GetSystem<engine::AdService>();
    takeOffers = ads != nullptr && ads->GetPolicy() == engine::AdPolicy::Finish;
    _boosters = std::make_unique<AutoPlayBoosters>(GetSceneObject().GetScene());
    // A buyUntilLevel of 0 means no limit. With 5, levels up to 5 buy upgrades and level 6 does
    // not, although the policy object is created either way and can still ask for videos.
    const int level = _levelLoader->GetLevelIndex();
    _upgrades =
        std::make_unique<AutoPlayUpgrades>(buyUpgrades && (buyUntilLevel == 0 || level <= buyUntilLevel));
    // Leaving the end-of-level popup may reload the scene before this frame's LateUpdate (a video
    // result comes at the frame's end), so the report goes out with the signal itself, after the
    // level flow has credited the coins.
    _levelEndSubscription = _signalBus->Subscribe<NextLevelButtonPressedSignal>(
        std::function<void(const NextLevelButtonPressedSignal&)>(
            [this](const NextLevelButtonPressedSignal& signal) { ReportLevelEnd(signal.EarnedCoin); }));
    engine::Scene& scene = GetSceneObject().GetScene();
    _rateUsPanel = scene.Find(RATE_US_PANEL);
    _rateUsNo = scene.Find(RATE_US_NO_BUTTON);
    _adInfoOk = scene.Find(AD_INFO_OK_BUTTON_NAME);
    _startTime = GetEngine().GetTime().time;
    // Taking the count as it stands makes later falls count as drops, not the balls the level
    // starts with.
    _lastBallCount = _scene->GetFallObjectController().GetBallCount();
}

// Until a drop has been seen, the wait runs from the start of the level; after that it runs from
// the last drop. The retry interval comes on top and applies after taps on buttons too, because
// TapObject sets the same _lastTapTime.
bool AutoPlayer::IsBallReady(double now) const {
    if (_mediator->HasLevelEnded() || _scene->GetFallObjectController().GetBallCount() <= 0.0f) {
        return false;
    }
    if (_lastTapTime >= 0.0 && now - _lastTapTime < RETRY_INTERVAL) {
        return false;
    }
    if (_lastDropTime >= 0.0) {
        return now - _lastDropTime >= BALL_INTERVAL;
    }
    return now - _startTime >= FIRST_TAP_DELAY;
}

void AutoPlayer::Update() {
    const double now = GetEngine().GetTime().time;
    if (!_framingMeasured && now - _startTime >= FIRST_TAP_DELAY) {
        _framingMeasured = true;
        MeasureFraming();
    }
    // Tells the listener once and changes nothing else, so the player goes on playing unless the
    // listener steps in.
    if (!_stuck && !_mediator->HasLevelEnded() && now - _startTime > MAX_LEVEL_SECONDS) {
        _stuck = true;
        if (onStuck) {
            onStuck();
        }
    }
    // The order is a priority list: the first call that returns true claims the frame, and
    // short-circuiting keeps the later ones from running. Messages and panels come first, then the
    // tutorial, then shopping, which is limited to the time before the game starts. VisitShop
    // always returns false and stands here for its side effect, after the upgrades have had their
    // turn.
    if (DismissAdMessage(now) || _popupPlayer.Update(*this, *_scene, now) || DeclineOpenPanel(now) ||
        _tutorial.Update(*this, *_scene, now) ||
        (!_mediator->IsGameStarted() && _upgrades->Update(*this, *_scene, *_preferences)) ||
        (!_mediator->IsGameStarted() && VisitShop()) || _boosters->Update(*this, *_scene, now) ||
        !IsBallReady(now)) {
        return;
    }
    if (auto* input = GetEngine().GetSystem<engine::Input>()) {
        input->QueueTap(ChooseTapPoint(*_scene));
        // Records the tap, not a drop. If no ball falls, only the retry interval has to pass
        // before the next try.
        _lastTapTime = now;
    }
}

void AutoPlayer::LateUpdate() {
    const double now = GetEngine().GetTime().time;
    const float ballCount = _scene->GetFallObjectController().GetBallCount();
    // A fall from 5 to 3 adds two drops. A rise, such as a ball gained, adds none and only moves
    // the baseline below.
    if (ballCount < _lastBallCount) {
        _ballsDropped += static_cast<int>(_lastBallCount - ballCount);
        _lastDropTime = now;
    }
    _lastBallCount = ballCount;
    // Reported once the level's coins are all credited: a claimed multiplier's when it is left.
    if (_mediator->IsLeavingLevel()) {
        // No popup amount is known here, so 0 leaves the mediator's collected coins to decide the
        // maximum.
        ReportLevelEnd(0);
    }
}

// Sends the level's one report. The coins earned are the larger of the mediator's amount and
// popupCoins, not their sum: 40 collected and 120 from the popup report 120.
void AutoPlayer::ReportLevelEnd(std::int32_t popupCoins) {
    if (_reported) {
        return;
    }
    // Set before the listener is called, so neither a nested call nor the LateUpdate that follows
    // the signal can report again. It is set even when there is no listener.
    _reported = true;
    if (!onLevelEnd) {
        return;
    }
    const double now = GetEngine().GetTime().time;
    // Must run before _videosWatched is copied, so that videos counted through this player reach
    // the report.
    _popupPlayer.CountVideos(*this);
    AutoPlayReport report;
    report.level = _levelLoader->GetLevelIndex();
    report.entry = _levelLoader->GetIndex();
    report.won = _mediator->IsLastGameWon();
    report.collapse = _mediator->GetCollapseRate();
    // The level's coins are paid when it ends; leaving the popup pays what a multiplier adds.
    report.coinsEarned = std::max(_mediator->GetCollectedCoinsAmount(), popupCoins);
    report.coinsTotal = _scene->GetGameView().GetCoin();
    report.ballsDropped = _ballsDropped;
    report.piecesFreed = CountFreedPieces();
    // Without a block controller or its support component, the displaced and floating counts keep
    // their defaults.
    if (BreakableObjectController* blocks = _scene->GetDesignTool().GetBreakableObjectController()) {
        if (auto* support = blocks->GetComponent<BreakableObjectSupport>()) {
            report.piecesDisplaced = static_cast<int>(support->GetDisplacedRate());
            report.piecesFloating = support->CountUnsupported();
        }
    }
    report.setWidth = _setWidth;
    report.uiCover = _uiCover;
    report.videosWatched = _videosWatched;
    report.multiplier = _popupPlayer.GetMultiplier();
    // The three sums come from separate purchases: market upgrades, tutorial presses and shop
    // balls.
    report.coinsSpent = _upgrades->GetCoinsSpent() + _tutorial.GetCoinsSpent() + _coinsOnBalls;
    report.ball = _scene->GetFallObjectInitialState().usedFallObjectSkinIndex;
    report.upgrades = UpgradeLevels::Of(_scene->GetFallObjectInitialState());
    report.simSeconds = now - _startTime;
    onLevelEnd(report);
}

// Waits until the upgrades are done, so they have first claim on the coins. The flag is set before
// the attempt, so a visit that buys nothing is not repeated.
bool AutoPlayer::VisitShop() {
    if (!buyBalls || _shopped || !_upgrades->IsDone()) {
        return false;
    }
    _shopped = true;
    _coinsOnBalls += AutoPlayShop::BuyCheapestBall(*_shop, *_preferences);
    return false;
}

bool AutoPlayer::TapObject(const char* name, double now) {
    return TapObject(GetSceneObject().GetScene().Find(name), now);
}

// True means that a tap was queued at the centre of the object's screen rectangle, not that the
// button has reacted. A null or hidden object, or a tap too soon after the last one, gives false
// and leaves _lastTapTime alone, so callers can simply try again in a later frame.
bool AutoPlayer::TapObject(engine::SceneObject* object, double now) {
    if (object == nullptr || !object->IsActiveInHierarchy() ||
        (_lastTapTime >= 0.0 && now - _lastTapTime < RETRY_INTERVAL)) {
        return false;
    }
    auto* rect = object->GetComponent<engine::RectTransform>();
    auto* input = GetEngine().GetSystem<engine::Input>();
    if (rect == nullptr || input == nullptr) {
        return false;
    }
    input->QueueTap(rect->GetScreenRect().Center());
    _lastTapTime = now;
    return true;
}

bool AutoPlayer::DismissAdMessage(double now) {
    if (_adInfoOk == nullptr || !_adInfoOk->IsActiveInHierarchy()) {
        return false;
    }
    // The result is ignored on purpose: while the message is open the frame stays claimed, even
    // when the tap comes too soon.
    TapObject(_adInfoOk, now);
    return true;
}

bool AutoPlayer::DeclineOpenPanel(double now) {
    if (_rateUsPanel == nullptr || !_rateUsPanel->IsActiveInHierarchy()) {
        return false;
    }
    // Holds the frame during the retry interval, so no other step acts while the panel is open.
    // After the interval, a "no" button that cannot be tapped gives false and lets the later steps
    // run.
    if (_lastTapTime >= 0.0 && now - _lastTapTime < RETRY_INTERVAL) {
        return true;
    }
    return TapObject(_rateUsNo, now);
}

// Compares projected pieces by their distance in screen units. With the centre at (270, 480), a
// piece at (300, 520) is 50 away and beats one at (270, 400), which is 80 away. The centre itself
// is the answer when no piece qualifies.
glm::vec2 AutoPlayer::ChooseTapPoint(const GameScene& scene) {
    const engine::Camera& camera = scene.GetMainCamera();
    const glm::vec2 centre = camera.screenSize * 0.5f;
    const BreakableObjectController* blocks = scene.GetDesignTool().GetBreakableObjectController();
    if (blocks == nullptr) {
        return centre;
    }
    glm::vec2 best = centre;
    float bestDistance = std::numeric_limits<float>::max();
    for (const BreakableObject* block : blocks->currentBreakableObjects) {
        const engine::Transform& transform = block->GetTransform();
        for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
            const engine::Transform& piece = transform.GetChild(i);
            // Only active pieces still on the held layer are candidates; children on other layers
            // are passed over.
            if (piece.GetSceneObject().GetLayer() != utils::LayerNames::PASSİVE_PİECES_INT ||
                !piece.GetSceneObject().IsActiveInHierarchy()) {
                continue;
            }
            const glm::vec3 screen = camera.WorldToScreenPoint(piece.GetPosition());
            if (screen.z <= 0.0f) {
                continue; // behind the camera
            }
            const float distance = glm::distance(glm::vec2(screen), centre);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = glm::vec2(screen);
            }
        }
    }
    return best;
}

// Measures how wide the block appears and how much of it the interface covers, for the report.
// Update calls it once per level. Without the support component it returns early and both values
// stay as they were.
void AutoPlayer::MeasureFraming() {
    BreakableObjectController* blocks = _scene->GetDesignTool().GetBreakableObjectController();
    auto* support = blocks != nullptr ? blocks->GetComponent<BreakableObjectSupport>() : nullptr;
    if (support == nullptr) {
        return;
    }
    const engine::Camera& camera = _scene->GetMainCamera();
    const engine::Scene& scene = GetSceneObject().GetScene();
    // Where the start camera comes to rest: the real one may still be blending in from the last
    // level's finish view.
    const engine::SceneObject* startCamera = scene.Find(START_CAMERA);
    const auto* virtualCamera =
        startCamera != nullptr ? startCamera->GetComponent<engine::VirtualCamera>() : nullptr;
    const glm::mat4 viewProjection = virtualCamera != nullptr
                                         ? SetOnScreen::RestingViewProjection(camera, *virtualCamera)
                                         : camera.GetProjectionMatrix() * camera.GetViewMatrix();
    const std::vector<glm::vec3> outline = support->GetBuiltOutline();
    const engine::Rect bounds =
        SetOnScreen::Bounds(viewProjection, outline, support->pieceSize, camera.screenSize);
    // A share of the screen width: bounds 270 wide on a 540 wide screen give 0.5. The check avoids
    // dividing by zero.
    _setWidth = camera.screenSize.x > 0.0f ? bounds.Width() / camera.screenSize.x : 0.0f;
    // The tutorial points at the block on purpose, and the rate-us panel is a question over all.
    const std::vector<const engine::SceneObject*> leaveOut = {scene.Find("Tutorial"), _rateUsPanel};
    _uiCover = SetOnScreen::CoveredShare(viewProjection, camera.screenSize, outline, support->pieceSize,
                                         SetOnScreen::ShownInterface(scene, camera.screenSize, leaveOut));
}

// Each block's activePiece is cast to a whole number before it is added, and a missing controller
// gives 0.
int AutoPlayer::CountFreedPieces() const {
    const BreakableObjectController* blocks = _scene->GetDesignTool().GetBreakableObjectController();
    if (blocks == nullptr) {
        return 0;
    }
    int freed = 0;
    for (const BreakableObject* block : blocks->currentBreakableObjects) {
        freed += static_cast<int>(block->activePiece);
    }
    return freed;
}

} // namespace game
