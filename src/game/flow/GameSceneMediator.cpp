/*
 * Drives one level from its load to the next load of the same scene. OnLevelLoaded reads the
 * stored record into memory and sets up the components from it, StartGame turns the first tap into
 * play, and OnLevelSucceed or OnLevelFail books the result in one transaction before any closing
 * view appears. The result also stays in fields, because the popup and the next-level button ask
 * for it later. Each way out ends in ReloadGame, and what must reach the next level has to be in
 * the store by then.
 */
#include "game/flow/GameSceneMediator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/PopupController.h"
#include "engine/Engine.h"
#include "engine/Timers.h"
#include "engine/camera/Camera.h"
#include "engine/di/Container.h"
#include "engine/platform/AddressOpener.h"
#include "engine/signals/SignalBus.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "game/data/Setting.h"
#include "game/economy/DailyReward.h"
#include "game/economy/boosters/LastChanceToEarnExtraBallPanel.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/ball/MassCountImageSetter.h"
#include "game/entities/blocks/BreakableObject.h"
#include "game/entities/blocks/NextFallObjectDecoyPlacer.h"
#include "game/entities/camera/SwapCameras.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/entities/play/FinishController.h"
#include "game/entities/play/FogPositionController.h"
#include "game/entities/play/SoundController.h"
#include "game/entities/play/TouchInput.h"
#include "game/entities/play/Tutorial.h"
#include "game/flow/GameScene.h"
#include "game/flow/LevelLoaderSystem.h"
#include "game/managers/AdManager.h"
#include "game/managers/RemoteConfigManager.h"
#include "game/project/IDebugManager.h"
#include "game/project/ISceneManager.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/IHyperCasualPreferencesManager.h"
#include "game/signals/ChangeUsedFallObjectSignal.h"
#include "game/signals/ContactSignal.h"
#include "game/signals/EnableProductOwnershipSignal.h"
#include "game/signals/NextLevelButtonPressedSignal.h"
#include "game/signals/NumberOfAdsWatchedChangedSignal.h"
#include "game/signals/OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal.h"
#include "game/signals/ToggleShopSignal.h"
#include "game/views/GameView.h"
#include "game/views/MarketButtonController.h"
#include "game/views/MassText.h"
#include "game/views/popups/LevelFinishedPopupView.h"
#include "utils/SceneNames.h"

namespace game {

namespace {

constexpr const char* BUILD_SETTINGS = "build-settings.json";

// The application's package identifier from the build settings; without one the rate-us panel
// has no store page to open.
std::string PackageIdentifier(engine::Resources& resources) {
    // Checked first, so a build without this asset yields an empty identifier instead of a failed
    // load.
    if (!resources.HasAsset(BUILD_SETTINGS)) {
        return {};
    }
    // If the root is not a JSON object, find returns end, so the test below covers that case as
    // well as a missing entry.
    const nlohmann::json& settings = resources.LoadJson(BUILD_SETTINGS);
    const auto application = settings.find("application");
    if (application == settings.end() || !application->is_object()) {
        return {};
    }
    const auto id = application->find("packageIdentifier");
    // The type is tested before the conversion because get throws on a value that is not a string;
    // a number here gives an empty identifier.
    return id != application->end() && id->is_string() ? id->get<std::string>() : std::string{};
}

// Counters stop at the largest 32-bit value rather than wrapping to a negative one.
std::int32_t SaturatingIncrement(std::int32_t value) {
    // The comparison comes before the addition because signed overflow is undefined in C++: 7
    // becomes 8, while 2147483647 stays as it is.
    return value < INT32_MAX ? value + 1 : value;
}

} // namespace

void GameSceneMediator::Inject(engine::Injector& in) {
    BaseGameSceneMediator::Inject(in);
    // These are borrowed pointers, kept for the mediator's life; the handlers use them unchecked,
    // so no handler may run before Inject.
    _scene = &in.Resolve<GameScene>();
    _debugManager = &in.Resolve<IDebugManager>();
    _levelLoaderSystem = &in.Resolve<LevelLoaderSystem>();
    _analyticsManagers = in.ResolveAll<IHyperCasualAnalyticsManager>();
    _preferencesManager = &in.Resolve<IHyperCasualPreferencesManager>();
    _dailyReward = &in.Resolve<DailyReward>();
    _sceneManager = &in.Resolve<ISceneManager>();
    _adManager = &in.Resolve<AdManager>();
    _remoteConfig = &in.Resolve<RemoteConfigManager>();
    _signalBus = &in.Resolve<engine::SignalBus>();
    _store = &in.Resolve<engine::SettingsStore>();
    // The saver is built on the store, so the store has to be resolved first.
    _saver = FallObjectInitialStateSaver(*_store);
    // The callback captures this, which is why the listener's number is kept: Dispose needs it to
    // unregister before the mediator goes away.
    _rollbackListener = _store->AddRollbackListener([this] { ReadStateAgain(); });
    engine::Engine& engine = *in.GetContainer().GetEngine();
    // Held as a pointer that may be null; the rate-us callback tests it before opening the page.
    _addressOpener = engine.GetSystem<engine::AddressOpener>();
    _packageIdentifier = PackageIdentifier(engine.GetResources());
}

void GameSceneMediator::Initialize() {
    BaseGameSceneMediator::Initialize();
    _debugManager->UpdateValues();
}

void GameSceneMediator::Dispose() {
    // Clearing the pointer makes a second Dispose skip the removal, and a Dispose without an
    // earlier Inject has nothing to remove.
    if (_store != nullptr) {
        _store->RemoveRollbackListener(_rollbackListener);
        _store = nullptr;
    }
    BaseGameSceneMediator::Dispose();
}

void GameSceneMediator::ReadStateAgain() {
    // With no stored record the one in memory is left as it is, since there is nothing to read in
    // its place.
    if (!_store->HasKey(FallObjectInitialStateSaver::KEY)) {
        return;
    }
    FallObjectInitialState& state = State();
    state.ReadJson(_store->GetString(FallObjectInitialStateSaver::KEY));
    FallObjectSkinController& skins = _scene->GetFallObjectSkinController();
    // UpdateOwnershipFallObjects can only switch ownership on, so the flags are cleared first.
    // Otherwise a ball gained in the change just rolled back would still count as owned.
    for (FallObjectData& entry : skins.GetFallObjectDataList()) {
        entry.HasFallObject = false;
    }
    UpdateOwnershipFallObjects();
    // Calls the controller directly instead of ChangeBallMaterial, which would also write the
    // record to the store while the store is reporting its rollback.
    skins.ChangeBall(state.usedFallObjectSkinIndex);
}

// -- the level cycle ------------------------------------------------------------------------

void GameSceneMediator::OnLevelLoaded() {
    GameScene& scene = *_scene;
    scene.GetGameView().UpdateCoins();
    // The number the loader settled on (it moves the stored one when the table repeats).
    scene.GetGameView().InitializeLevelIndex();
    SendLevelLoadedEvent(_analyticsManagers, _levelLoaderSystem->GetLevelIndex());
    // Play and touch are both off until StartGame turns them on, so taps during the set-up do not
    // count as a started game.
    _gameStarted = false;
    scene.GetTouchInput().ChangeTouch(false);
    MarketButtonController& market = scene.GetMarketButtonController();
    market.GetSceneObject().SetActive(true);
    FallObjectInitialState& state = market.GetFallObjectInitialState();
    // Loaded before the steps below read it: the fog, the skin progress and the ball in use all
    // depend on the stored values.
    _saver.LoadFallObjectInitialState(state);
    UpdateOwnershipFallObjects();
    if (state.setMassForBreakableObject) {
        scene.GetFogPositionController().ZoomFog();
    } else {
        scene.GetFogPositionController().ResetFogPosition();
    }
    const Level& level = _levelLoaderSystem->GetLevel();
    scene.GetDesignTool().RunDesign(level);
    scene.GetFinishController().SetEarnCoinMultiplier(level.earnCoinMultiplier);
    const auto& next = _levelLoaderSystem->GetNextLevels();
    scene.GetNextFallObjectDecoyPlacer().PlaceDecoy(std::vector<Level>(next.begin(), next.end()));
    market.SetMarketButtons(scene.GetGameView().GetCoin());
    scene.GetFallAndBreakableObjectSetter().SetBallCount();
    // Kept apart because a win overwrites the progress in the record before the popup opens. The
    // popup needs both ends: a level begun at 0.25 and won to 0.5 is shown with 0.25 as its start.
    _startSkinProgress = state.progressNewFallObjectSkin;
    OpenTutorial();
    ChangeBallMaterial(state.usedFallObjectSkinIndex);
    if (scene.GetGameView().MassText != nullptr) {
        scene.GetGameView().MassText->InitializeMass();
    }
    scene.GetFallAndBreakableObjectSetter().SetObjects();
    SaveState();
    // Runs last, so the rate-us panel and the daily reward open over a level that is already set
    // up, and the reward's coins refresh prices that exist.
    OnLevelStart();
}

void GameSceneMediator::OnLevelStart() {
    ShowRatePopup();
    ShowDailyReward();
}

void GameSceneMediator::ShowRatePopup() {
    // Both conditions matter: the level index must be exactly RATE_US_LEVEL (3), and the stored
    // flag keeps a replay of that level from asking again.
    if (_levelLoaderSystem->GetLevelIndex() != RATE_US_LEVEL || _preferencesManager->IsShowRatePopup()) {
        return;
    }
    // Stored before the panel opens, so the request counts as shown even if the player quits
    // without answering.
    _preferencesManager->SetIsShowRatePopup(true);
    const std::string address = STORE_ADDRESS + _packageIdentifier;
    // The callback takes copies of the pointer and the address, so pressing the button later does
    // not depend on this mediator.
    engine::AddressOpener* opener = _addressOpener;
    _scene->GetGameView().ShowRateUs([opener, address] {
        if (opener != nullptr) {
            opener->Open(address);
        }
    });
}

void GameSceneMediator::UpdateOwnershipFallObjects() {
    auto& catalogue = _scene->GetFallObjectSkinController().GetFallObjectDataList();
    // Matches by product id. A record without a catalogue entry changes nothing, and a repeated
    // record just sets the same flag again. Flags are never cleared here.
    for (const HasProductSaveData& record : State().hasProductSaveDataList) {
        for (FallObjectData& entry : catalogue) {
            if (entry.Id() == record.ProductId) {
                entry.HasFallObject = true;
            }
        }
    }
}

void GameSceneMediator::ChangeBallMaterial(std::int32_t id) {
    _scene->GetFallObjectSkinController().ChangeBall(id);
    FallObjectInitialState& state = State();
    // Set before the sprites are chosen below, which read the index back from the record, and
    // before the save that makes the choice last.
    state.usedFallObjectSkinIndex = id;
    _scene->GetFallObjectSkinController().OpenSkinPiece(state.progressNewFallObjectSkin,
                                                        state.nextFallObjectSkin, SkinPiecePosition());
    _scene->GetMassCountImageSetter().SetSprites(state.usedFallObjectSkinIndex);
    SaveState();
}

void GameSceneMediator::StartGame(FallObjectInitialState& fallObjectInitialState) {
    // Runs once per level, at the first tap outside a tutorial. While a tutorial runs _gameStarted
    // stays false, so the first tap after CompleteTutorial still does this start-up.
    if (!_usingTutorial && !_gameStarted) {
        _saver.SaveFallObjectInitialState(fallObjectInitialState);
        _gameStarted = true;
        _scene->GetTouchInput().ChangeTouch(true);
        _scene->GetFallAndBreakableObjectSetter().SetObjects();
        _scene->GetMarketButtonController().ChangeButtonState(false);
        _scene->GetGameView().DisableShop();
    }
    // Outside the branch, so tutorial taps and later taps get here too. On the starting tap touch
    // has already been switched on above.
    _scene->GetTouchInput().TouchDown();
}

void GameSceneMediator::Contact(const ContactSignal& signal) {
    _scene->GetSoundController().Contact(signal, _scene->GetTouchInput().cam);
}

void GameSceneMediator::OpenTutorial() {
    GameScene& scene = *_scene;
    // Both a win and a failure raise the play count, so the tutorials follow attempts and not
    // levels: losing the first attempt still leads to the upgrade tutorial in the second.
    switch (_levelLoaderSystem->GetPlayCount()) {
    case 0: // tap to drop, with the upgrade buttons hidden
        _usingTutorial = true;
        scene.GetTouchInput().usingTutorial = true;
        scene.GetTutorial().OpenTapToDropTutorial();
        scene.GetMarketButtonController().ChangeButtonState(false);
        scene.GetGameView().DisableShop();
        break;
    case 1: // the upgrades, on a usable market
        scene.GetTouchInput().usingTutorial = true;
        _usingTutorial = true;
        scene.GetTutorial().OpenUpgradeMassTutorial();
        scene.GetGameView().DisableShop();
        break;
    default:
        scene.GetTutorial().CloseTutorials();
        break;
    }
}

// Ends the tutorial without starting play; the next StartGame call does that. Both copies of the
// flag are cleared together, as the mediator and the touch input each keep their own.
void GameSceneMediator::CompleteTutorial() {
    _scene->GetTutorial().CloseTutorials();
    _usingTutorial = false;
    _scene->GetTouchInput().usingTutorial = false;
    _scene->GetGameView().EnableShop();
}

void GameSceneMediator::OpenLastChanceToEarnExtraBallPanel() {
    // Offered in the attempt after every k-th failed level in a row; the panel then grants the
    // ball or ends the level itself.
    const std::int32_t failedInARow = _preferencesManager->GetLevelFailCounter();
    // The counter is raised in OnLevelFail, so during an attempt it covers the earlier ones: after
    // a win and three losses it reads 3 throughout the fourth attempt.
    const std::int32_t everyFailCount = _remoteConfig->GetExtraBallLevelCount();
    LastChanceToEarnExtraBallPanel& panel = _scene->GetLastChanceToEarnExtraBallPanel();
    if (LastChanceToEarnExtraBallPanel::IsOfferDue(failedInARow, everyFailCount) && panel.CanOpenPanel()) {
        panel.ShowExtraBallUI();
        // Returning here keeps the level open while the panel waits for the player; falling
        // through would finish it underneath the offer.
        return;
    }
    _scene->GetFinishController().Finish();
}

void GameSceneMediator::OnLevelSucceed(std::int32_t point, std::int32_t collapseRate) {
    // The result fields are set before anything else because the popup can open within this very
    // call and reads them.
    _isLastGameWon = true;
    _levelEnded = true;
    _collectedCoinsAmount = point;
    _collapseRate = collapseRate;
    // Everything the win earns is booked now, in the one commit of this level end, so that quitting
    // or a kill while the piece rises or the popup shows keeps it; the popup's claim pays only
    // what the multiplier adds.
    const float skinProgressBefore = State().progressNewFallObjectSkin;
    const std::int32_t skinIndex = State().nextFallObjectSkin;
    // Kept because completing the skin moves the record on to the next one, while the animation
    // and the popup must still show the skin this piece belonged to.
    _levelSkinIndex = skinIndex;
    {
        // The counters, coins and skin progress belong together. A new reward for winning has to
        // be booked inside this block to share its commit.
        auto transaction = _saver.BeginTransaction();
        // A win breaks the row of failures that the extra-ball offer is counted from.
        _preferencesManager->SetLevelFailCounter(0);
        _levelLoaderSystem->IncreasePlayCount();
        _preferencesManager->SetLevelIndex(SaturatingIncrement(_preferencesManager->GetLevelIndex()));
        _scene->GetGameView().SaveCoins(point);
        BookSkinPiece(skinProgressBefore, skinIndex);
        transaction.Commit();
    }
    _scene->GetGameView().CloseGameView();
    _gameStarted = false;
    _scene->GetTouchInput().ChangeTouch(false);
    // The piece rises out of the block and opens the end-of-level popup when it is done; when no
    // skin is left to collect the popup opens at once, inside this call.
    _scene->GetSoundController().LevelWon();
    // Takes the progress and skin from before the booking, since the record already holds the
    // values after it.
    _scene->GetFallObjectSkinController().FallObjectPieceAnimation(skinProgressBefore, skinIndex,
                                                                   SkinPiecePosition());
    SendLevelFinishedEvent(_analyticsManagers, _levelLoaderSystem->GetLevelIndex());
    _adManager->ShowInterstitial();
}

// Must be called inside the win's transaction, because it saves the record. With no such skin left
// it returns early, with the progress untouched and nothing to save.
void GameSceneMediator::BookSkinPiece(float progressBefore, std::int32_t skinIndex) {
    FallObjectSkinController& skins = _scene->GetFallObjectSkinController();
    if (!skins.HasSkin(skinIndex)) {
        return;
    }
    FallObjectInitialState& state = State();
    state.progressNewFallObjectSkin = skins.ProgressAfterWin(progressBefore, skinIndex);
    if (state.progressNewFallObjectSkin >= LevelFinishedPopupView::SKIN_COMPLETE) {
        // Completes the skin in the record at once, without waiting for the popup, so the ball is
        // owned even if the popup is never answered.
        CompleteSkin();
        _skinCompletedAtWin = true;
    }
    SaveState();
}

void GameSceneMediator::OnLevelFail(std::int32_t point, std::int32_t collapseRate) {
    _levelEnded = true;
    _collectedCoinsAmount = point;
    _collapseRate = collapseRate;
    {
        auto transaction = _saver.BeginTransaction();
        // The level index is not touched, unlike after a win, so the next load offers the same
        // level. Coins earned before the failure are still credited below.
        _preferencesManager->SetLevelFailCounter(
            SaturatingIncrement(_preferencesManager->GetLevelFailCounter()));
        _levelLoaderSystem->IncreasePlayCount();
        _scene->GetGameView().SaveCoins(point);
        transaction.Commit();
    }
    _scene->GetGameView().CloseGameView();
    _gameStarted = false;
    _scene->GetTouchInput().ChangeTouch(false);
    SendLevelFailedEvent(_analyticsManagers, _levelLoaderSystem->GetLevelIndex());
    _scene->GetSoundController().LevelFailed();
    // Must come before the popup or the notice. It cancels all delayed calls, so run later it
    // would also cancel the timer that reloads the game after the notice.
    StopTweensAndDelays();
    if (_remoteConfig->CanShowEndGamePopup()) {
        _signalBus->Fire(OpenLevelFinishedPopUpViewWithoutEarningSkinPiecesSignal{});
    } else {
        // Set here because this path has no popup and thus no NextLevelButtonPressed to set it.
        _leavingLevel = true;
        ShowFailedCollapseThenReload(collapseRate);
    }
    _adManager->ShowInterstitial();
}

void GameSceneMediator::OpenLevelFinishedPopUpView(float skinProgress) {
    // The record has held the new progress since the win (or 0, the skin completed then).
    _scene->GetPopupController().ShowPopupView<LevelFinishedPopupView>(
        LevelFinishedPopupView::NAME, [this, skinProgress](LevelFinishedPopupView& popup) {
            // The skin index comes from the field, not the record, which may already name the next
            // skin.
            popup.InitWithData(_collectedCoinsAmount, _collapseRate, _startSkinProgress, skinProgress,
                               _levelSkinIndex);
        });
}

void GameSceneMediator::OpenLevelFinishedPopUpView() {
    // A won level with every skin collected keeps the won form, without a skin bar.
    const bool won = _isLastGameWon;
    _scene->GetPopupController().ShowPopupView<LevelFinishedPopupView>(
        LevelFinishedPopupView::NAME, [this, won](LevelFinishedPopupView& popup) {
            if (won) {
                popup.InitWonWithoutSkin(_collectedCoinsAmount, _collapseRate);
            } else {
                // This form takes no skin progress, since a failed level books no piece.
                popup.InitWithData(_collectedCoinsAmount, _collapseRate);
            }
        });
}

void GameSceneMediator::NextLevelButtonPressed(std::int32_t earnedCoin) {
    // The level's own coins were credited when it ended; a claimed multiplier adds the rest.
    const std::int64_t extra = std::int64_t{earnedCoin} - _collectedCoinsAmount;
    // With 50 coins collected and 150 claimed, 100 are added; a plain claim of 50 gives 0 and adds
    // nothing. The difference is taken in 64 bits so it cannot overflow, and capped before the
    // cast back. The flag stops a second press from paying again.
    if (extra > 0 && !_leavingLevel) {
        _scene->GetGameView().SaveCoins(static_cast<std::int32_t>(std::min<std::int64_t>(extra, INT32_MAX)));
    }
    _leavingLevel = true;
    // A failed level reloads at once; a won one first clears the fog and shows the finish camera
    // for FINISH_CAMERA_TIME, 2 seconds.
    if (!_isLastGameWon) {
        StopTweensAndDelays();
        ReloadGame();
        return;
    }
    _scene->GetFallAndBreakableObjectSetter().SetFogColorForLevelPass();
    _scene->GetFogPositionController().RemoveFog();
    _scene->GetSwapCameras().Swap(utils::EnumHolder::CameraType::FinishCamera);
    // The callback uses this, so it is registered under DelayOwner, which lets Dispose cancel it
    // if the scene goes away sooner.
    GetEngine().GetTimers().After(FINISH_CAMERA_TIME, DelayOwner(), [this] {
        StopTweensAndDelays();
        ReloadGame();
    });
}

void GameSceneMediator::ShowFailedCollapseThenReload(std::int32_t collapseRate) {
    const Setting& setting = _scene->GetSetting();
    // A time of zero or less counts as switched off, so the player goes straight to the reload.
    if (!setting.showFailedCollapse || setting.failedCollapseTime <= 0.0f) {
        ReloadGame();
        return;
    }
    // The view takes a whole number, so the tuned threshold is rounded to the nearest one, halves
    // away from zero: 12.5 is shown as 13.
    _scene->GetGameView().ShowFailedCollapse(collapseRate,
                                             static_cast<int>(std::lround(setting.triggerDamageTaken)));
    GetEngine().GetTimers().After(setting.failedCollapseTime, DelayOwner(), [this] {
        StopTweensAndDelays();
        ReloadGame();
    });
}

void GameSceneMediator::StopTweensAndDelays() {
    // Neither call names an owner, so they reach past this mediator's own tweens and timers.
    // Anything meant to run before the reload has to be started after this.
    GetEngine().GetTweens().KillAll();
    GetEngine().GetTimers().CancelAll();
}

void GameSceneMediator::ReloadGame() {
    // Loads the same scene by name in place of the current one. The mediator's fields are not
    // passed on; the next level starts from the stored records.
    _sceneManager->LoadScene(utils::SceneNames::GAME, engine::LoadSceneMode::Single, {});
}

glm::vec3 GameSceneMediator::SkinPiecePosition() const {
    // There may be no current block; the piece is then placed at the origin.
    const BreakableObject* block = _scene->GetFallAndBreakableObjectSetter().GetBreakableObject();
    return block != nullptr ? block->GetTransform().GetPosition() : glm::vec3(0.0f);
}

FallObjectInitialState& GameSceneMediator::State() const {
    // Returns the scene's live record, open to changes even from this const method. Whoever
    // changes it must call SaveState, or the change is lost at the reload.
    return _scene->GetFallObjectInitialState();
}

void GameSceneMediator::SaveState() {
    _saver.SaveFallObjectInitialState(State());
}

} // namespace game
