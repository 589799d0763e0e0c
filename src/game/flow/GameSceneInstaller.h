#pragma once
// The game scene's installer: the common bindings (canvases, popup paths, the scene root
// GameScene, the mediator GameSceneMediator, the main camera), then the scene's own signal bus,
// the game signals declared and each routed to its one handler of the mediator. The route
// resolves the mediator when the signal is fired, so every route reaches the same object.
//
// The scene's signal bus is bound here: the scene data puts this installer before the level
// loader's, which declares its signal on the same bus.

#include "core/BaseGameSceneInstaller.h"
#include "game/flow/GameScene.h"
#include "game/flow/GameSceneMediator.h"

namespace game {

class GameSceneInstaller : public core::BaseGameSceneInstaller<GameScene, GameSceneMediator> {
public:
    void InstallBindings() override;
};

} // namespace game
