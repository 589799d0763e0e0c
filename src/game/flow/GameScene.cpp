/*
 * Gathers the views, controllers and tuning data that the game scene works with. Inject stores the
 * address of each object the container resolves, so the scene holds plain pointers and the objects
 * must outlive their use here.
 */
#include "game/flow/GameScene.h"

#include "engine/di/Container.h"
#include "game/data/Setting.h"
#include "game/economy/boosters/LastChanceToEarnExtraBallPanel.h"
#include "game/economy/skins/FallObjectSkinController.h"
#include "game/entities/ball/FallObjectController.h"
#include "game/entities/ball/MassCountImageSetter.h"
#include "game/entities/blocks/NextFallObjectDecoyPlacer.h"
#include "game/entities/camera/SwapCameras.h"
#include "game/entities/play/DesignTool.h"
#include "game/entities/play/FallAndBreakableObjectSetter.h"
#include "game/entities/play/FinishController.h"
#include "game/entities/play/FogPositionController.h"
#include "game/entities/play/SoundController.h"
#include "game/entities/play/TouchInput.h"
#include "game/entities/play/Tutorial.h"
#include "game/flow/GameManager.h"
#include "game/save/FallObjectInitialState.h"
#include "game/views/GameView.h"
#include "game/views/HomeView.h"
#include "game/views/MarketButtonController.h"

namespace game {

void GameScene::Inject(engine::Injector& in) {
    // The base class resolves its own dependencies first; without this call they would stay unset.
    BaseGameScene::Inject(in);
    // Resolve returns a reference, so these pointers are not null once Inject has finished. Each
    // type listed here has to be bound before the scene is injected, unlike the optional ones
    // TouchInput fetches with TryResolve.
    _homeView = &in.Resolve<HomeView>();
    _gameView = &in.Resolve<GameView>();
    _touchInput = &in.Resolve<TouchInput>();
    _fallAndBreakableObjectSetter = &in.Resolve<FallAndBreakableObjectSetter>();
    _fallObjectInitialState = &in.Resolve<FallObjectInitialState>();
    _soundController = &in.Resolve<SoundController>();
    _designTool = &in.Resolve<DesignTool>();
    _fallObjectSkinController = &in.Resolve<FallObjectSkinController>();
    _fallObjectController = &in.Resolve<FallObjectController>();
    _nextFallObjectDecoyPlacer = &in.Resolve<NextFallObjectDecoyPlacer>();
    _swapCameras = &in.Resolve<SwapCameras>();
    _fogPositionController = &in.Resolve<FogPositionController>();
    _massCountImageSetter = &in.Resolve<MassCountImageSetter>();
    _finishController = &in.Resolve<FinishController>();
    _gameManager = &in.Resolve<GameManager>();
    _marketButtonController = &in.Resolve<MarketButtonController>();
    _lastChanceToEarnExtraBallPanel = &in.Resolve<LastChanceToEarnExtraBallPanel>();
    _tutorial = &in.Resolve<Tutorial>();
    // The setting is asked for by name as well as type, so its binding must use the same "setting"
    // key.
    _setting = &in.Resolve<Setting>("setting");
}

} // namespace game
