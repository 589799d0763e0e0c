/*
 * Fills the scene's registry by resolving each component once and keeping its address. The getters
 * in the header dereference these pointers without a check, so this has to run before the first of
 * them is called. A component added to the registry needs a line here besides its field and
 * getter.
 */
#include "game/GameScene.h"

#include "engine/di/Container.h"
#include "game/GameManager.h"
#include "game/entities/DesignTool.h"
#include "game/entities/FallAndBreakableObjectSetter.h"
#include "game/entities/FallObjectController.h"
#include "game/entities/FallObjectSkinController.h"
#include "game/entities/FinishController.h"
#include "game/entities/FogPositionController.h"
#include "game/entities/LastChanceToEarnExtraBallPanel.h"
#include "game/entities/MassCountImageSetter.h"
#include "game/entities/NextFallObjectDecoyPlacer.h"
#include "game/entities/Setting.h"
#include "game/entities/SoundController.h"
#include "game/entities/SwapCameras.h"
#include "game/entities/TouchInput.h"
#include "game/entities/Tutorial.h"
#include "game/save/FallObjectInitialState.h"
#include "game/views/GameView.h"
#include "game/views/HomeView.h"
#include "game/views/MarketButtonController.h"

namespace game {

void GameScene::Inject(engine::Injector& in) {
    // This override hides the base version, so the base's own injections happen only through this
    // call.
    BaseGameScene::Inject(in);
    // Resolve gives references and just their addresses are kept: the scene does not own the
    // components, which must live as long as the getters are used.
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
    // Looked up by name as well as type, unlike the lines above, so the binding has to carry the
    // same name.
    _setting = &in.Resolve<Setting>("setting");
}

} // namespace game
