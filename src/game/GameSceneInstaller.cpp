/*
 * Binds the base set first, then the signal bus, then the game signals that use that bus.
 */
#include "game/GameSceneInstaller.h"

#include "game/GameSignalRoutes.h"

namespace game {

void GameSceneInstaller::InstallBindings() {
    engine::Container& container = GetContainer();
    BaseGameSceneInstaller::InstallBindings();
    engine::InstallSignalBus(container);
    InstallGameSignals<GameSceneMediator>(container);
}

} // namespace game
