#pragma once
// The game scene's mediator and the one place where a level's course is decided: it sets the
// level up when the loader announces it, starts play at the first tap, plays the contact sounds,
// ends the level when the balls run out, books a won or failed level in the player's records and
// loads the game scene again for the next one. It also applies every change of coins, upgrades,
// skins and owned balls. Each handler is reached by one game signal (GameSceneInstaller); each
// mediator lives for one level.
//
// A level ends in the end-of-level popup (after a failure only when the remote switch is on), and
// leaving it goes on. The first two plays open a tutorial (chosen by the play count); while it
// runs, taps drop balls but do not start play.

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "core/BaseGameSceneMediator.h"
#include "game/flow/ILevelController.h"
#include "game/managers/AnalyticsManagerExtension.h"
#include "game/save/FallObjectInitialStateSaver.h"

namespace engine {
class AddressOpener;
class SettingsStore;
class SignalBus;
} // namespace engine

namespace game {

class AdManager;
class ContactSignal;
class FallObjectInitialState;
class GameScene;
class IDebugManager;
class IHyperCasualPreferencesManager;
class DailyReward;
class ISceneManager;
class LevelLoaderSystem;
class RemoteConfigManager;
struct ChangeUsedFallObjectSignal;
struct EnableProductOwnershipSignal;
struct NumberOfAdsWatchedChangedSignal;
struct ToggleShopSignal;

class GameSceneMediator : public core::BaseGameSceneMediator, public ILevelController {
public:
    using Interfaces = engine::Interfaces<ILevelController>;
    // The store page the rate-us panel opens, followed by the application's package identifier.
    static constexpr const char* STORE_ADDRESS = "market://details?id=";
    static constexpr int RATE_US_LEVEL = 3;
    static constexpr float FINISH_CAMERA_TIME = 2.0f; // seconds on a won level's finish camera

    void Inject(engine::Injector& in);

    // The base Initialize (finger subscriptions), then the debug values.
    void Initialize() override;
    // Stops listening for the store's rollbacks, then the base Dispose.
    void Dispose() override;

    // -- the level cycle
    void OnLevelLoaded() override;
    void OnLevelStart() override;
    // Every tap outside the upgrade buttons: the first one outside a tutorial starts play; each
    // drops a ball.
    void StartGame(FallObjectInitialState& fallObjectInitialState);
    // The contact's sounds: its impact, placed where it shows on the screen, and its pieces' landings.
    void Contact(const ContactSignal& signal);
    void OpenLastChanceToEarnExtraBallPanel();
    void OnLevelSucceed(std::int32_t point, std::int32_t collapseRate) override;
    void OnLevelFail(std::int32_t point, std::int32_t collapseRate) override;
    void OpenLevelFinishedPopUpView(float skinProgress);
    void OpenLevelFinishedPopUpView();
    void NextLevelButtonPressed(std::int32_t earnedCoin);
    void CompleteTutorial();

    // -- economy, skins and shop
    void UseCoin(std::int32_t coin);
    void UpgradeMass(FallObjectInitialState& fallObjectInitialState);
    void UpgradeSpeed();
    void Income();
    void CompleteSkinPieces();
    void EarnFallObjectSkin();
    void LoseFallObjectSkin();
    void EnableProductOwnership(const EnableProductOwnershipSignal& signal);
    void ChangeBallMaterial(const ChangeUsedFallObjectSignal& signal);
    void OnToggleShopPanel(const ToggleShopSignal& signal);
    void OnChangedNumberOfAdsWatched(const NumberOfAdsWatchedChangedSignal& signal);

    // -- what the level came to, for observers such as the autoplay player
    [[nodiscard]] bool IsGameStarted() const { return _gameStarted; }
    [[nodiscard]] bool IsUsingTutorial() const { return _usingTutorial; }
    [[nodiscard]] bool HasLevelEnded() const { return _levelEnded; }
    // The level's coins are all credited and the scene is on its way to the next load.
    [[nodiscard]] bool IsLeavingLevel() const { return _leavingLevel; }
    [[nodiscard]] bool IsLastGameWon() const { return _isLastGameWon; }
    [[nodiscard]] std::int32_t GetCollectedCoinsAmount() const { return _collectedCoinsAmount; }
    [[nodiscard]] std::int32_t GetCollapseRate() const { return _collapseRate; }

private:
    // The tutorial of the stored play count: tap to drop on the first play, the upgrades on the
    // second, none later.
    void OpenTutorial();
    void ShowRatePopup();
    // The day's reward, once a run after the tutorials: credited, shown in the balance and in its
    // popup.
    void ShowDailyReward();
    void UpdateOwnershipFallObjects();
    void ChangeBallMaterial(std::int32_t id);
    // Shows the failed level's notice for the tuned time, then reloads (at once when it is off).
    void ShowFailedCollapseThenReload(std::int32_t collapseRate);
    void ReloadGame();
    // The won level's skin piece: the progress it brings, and the skin completed when it is full.
    void BookSkinPiece(float progressBefore, std::int32_t skinIndex);
    // The record's side of a completed skin: the next skin starts and the ball is owned.
    void CompleteSkin();
    [[nodiscard]] FallObjectInitialState& State() const;
    // Where the skin's piece waits and rises: the level's current block.
    [[nodiscard]] glm::vec3 SkinPiecePosition() const;
    void SaveState();
    // After a rollback of the store: the progress record, the owned balls and the ball in use as
    // the store holds them.
    void ReadStateAgain();
    // Prices and affordability for the stored balance.
    void RefreshMarket();
    // The owner of the mediator's delayed calls, as the base mediator cancels them in Dispose.
    [[nodiscard]] const void* DelayOwner() const { return static_cast<const core::BaseSceneMediator*>(this); }
    // Before the scene is left: no tween plays and no delayed call fires from here to the reload.
    void StopTweensAndDelays();

    GameScene* _scene = nullptr;
    IDebugManager* _debugManager = nullptr;
    LevelLoaderSystem* _levelLoaderSystem = nullptr;
    AnalyticsManagers _analyticsManagers;
    IHyperCasualPreferencesManager* _preferencesManager = nullptr;
    DailyReward* _dailyReward = nullptr; // an empty one when the reward is switched off
    ISceneManager* _sceneManager = nullptr;
    AdManager* _adManager = nullptr;
    RemoteConfigManager* _remoteConfig = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    engine::AddressOpener* _addressOpener = nullptr;
    engine::SettingsStore* _store = nullptr;
    int _rollbackListener = 0;
    FallObjectInitialStateSaver _saver;
    std::string _packageIdentifier;

    std::int32_t _collectedCoinsAmount = 0;
    std::int32_t _collapseRate = 0;
    bool _gameStarted = false;
    bool _isLastGameWon = false;
    bool _usingTutorial = false;
    float _startSkinProgress = 0.0f;
    std::int32_t _levelSkinIndex = 0; // the skin a won level's piece went to
    bool _skinCompletedAtWin = false; // that piece completed it
    bool _levelEnded = false;
    bool _leavingLevel = false;
};

} // namespace game
