/*
 * Hands out the scene's components as references over a set of raw pointers that start null. The
 * getters dereference these pointers without a check, so Inject has to run before the first getter
 * call. GameSceneMediator resolves this scene in its own Inject and afterwards goes through it for
 * views, controllers and the player's record. The getters are const, yet the components they
 * return can be changed; the tuning alone comes back read-only.
 */
#pragma once
// The root of the game scene and its registry: every gameplay and interface component of the
// scene, received by injection, through which the level flow reaches them. Nothing changes them
// after injection.

#include "core/BaseGameScene.h"

namespace game {

// Declarations are enough here because the header holds pointers and references and never looks
// inside a component. A source file that calls one must include that component's own header, as
// GameSceneMediator.cpp does.
class DesignTool;
class FallAndBreakableObjectSetter;
class FallObjectController;
class FallObjectInitialState;
class FallObjectSkinController;
class FinishController;
class FogPositionController;
class GameManager;
class GameView;
class HomeView;
class LastChanceToEarnExtraBallPanel;
class MarketButtonController;
class MassCountImageSetter;
class NextFallObjectDecoyPlacer;
struct Setting;
class SoundController;
class SwapCameras;
class TouchInput;
class Tutorial;

// The pointers are borrowed: the class has no destructor of its own and deletes none of them, so
// the components must outlive their use through the scene.
class GameScene : public core::BaseGameScene {
public:
    static constexpr const char* SCENE_NAME = "Game";

    // The base's injections, then every component of the registry and the tuning ("setting").
    void Inject(engine::Injector& in) override;

    [[nodiscard]] HomeView& GetHomeView() const { return *_homeView; }
    [[nodiscard]] GameView& GetGameView() const { return *_gameView; }
    [[nodiscard]] TouchInput& GetTouchInput() const { return *_touchInput; }
    [[nodiscard]] FallAndBreakableObjectSetter& GetFallAndBreakableObjectSetter() const {
        return *_fallAndBreakableObjectSetter;
    }
    // The returned record is the live one, open to changes. A change made through it stays in
    // memory until a saver writes it to the store.
    [[nodiscard]] FallObjectInitialState& GetFallObjectInitialState() const {
        return *_fallObjectInitialState;
    }
    [[nodiscard]] SoundController& GetSoundController() const { return *_soundController; }
    [[nodiscard]] DesignTool& GetDesignTool() const { return *_designTool; }
    [[nodiscard]] FallObjectSkinController& GetFallObjectSkinController() const {
        return *_fallObjectSkinController;
    }
    [[nodiscard]] FallObjectController& GetFallObjectController() const { return *_fallObjectController; }
    [[nodiscard]] NextFallObjectDecoyPlacer& GetNextFallObjectDecoyPlacer() const {
        return *_nextFallObjectDecoyPlacer;
    }
    [[nodiscard]] SwapCameras& GetSwapCameras() const { return *_swapCameras; }
    [[nodiscard]] FogPositionController& GetFogPositionController() const { return *_fogPositionController; }
    [[nodiscard]] MassCountImageSetter& GetMassCountImageSetter() const { return *_massCountImageSetter; }
    [[nodiscard]] FinishController& GetFinishController() const { return *_finishController; }
    [[nodiscard]] GameManager& GetGameManager() const { return *_gameManager; }
    [[nodiscard]] MarketButtonController& GetMarketButtonController() const {
        return *_marketButtonController;
    }
    [[nodiscard]] LastChanceToEarnExtraBallPanel& GetLastChanceToEarnExtraBallPanel() const {
        return *_lastChanceToEarnExtraBallPanel;
    }
    [[nodiscard]] Tutorial& GetTutorial() const { return *_tutorial; }
    // Read-only, so that code reaching the tuning through the scene cannot alter it during a
    // level.
    [[nodiscard]] const Setting& GetSetting() const { return *_setting; }

private:
    // Null marks the time before injection. A new component needs its pointer here, its getter
    // above and its line in Inject; if the last is left out, the getter dereferences null.
    HomeView* _homeView = nullptr;
    GameView* _gameView = nullptr;
    TouchInput* _touchInput = nullptr;
    FallAndBreakableObjectSetter* _fallAndBreakableObjectSetter = nullptr;
    FallObjectInitialState* _fallObjectInitialState = nullptr;
    SoundController* _soundController = nullptr;
    DesignTool* _designTool = nullptr;
    FallObjectSkinController* _fallObjectSkinController = nullptr;
    FallObjectController* _fallObjectController = nullptr;
    NextFallObjectDecoyPlacer* _nextFallObjectDecoyPlacer = nullptr;
    SwapCameras* _swapCameras = nullptr;
    FogPositionController* _fogPositionController = nullptr;
    MassCountImageSetter* _massCountImageSetter = nullptr;
    FinishController* _finishController = nullptr;
    GameManager* _gameManager = nullptr;
    MarketButtonController* _marketButtonController = nullptr;
    LastChanceToEarnExtraBallPanel* _lastChanceToEarnExtraBallPanel = nullptr;
    Tutorial* _tutorial = nullptr;
    const Setting* _setting = nullptr;
};

} // namespace game
