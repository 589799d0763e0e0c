/*
 * Runs the base bindings first, then installs the bus before the signals declared on it.
 */
#include "game/flow/GameSceneInstaller.h"

#include "game/flow/GameSignalRoutes.h"

namespace game {

void GameSceneInstaller::InstallBindings() {
    engine::Container& container = GetContainer();
    BaseGameSceneInstaller::InstallBindings();
    engine::InstallSignalBus(container);
    InstallGameSignals<GameSceneMediator>(container);
}

} // namespace game
