/*
 * Registers the do-nothing logger, so that code resolving ILogManager gets an instance.
 */
#include "game/project/LogManagerInstaller.h"

#include "game/project/LogManager.h"

namespace game {

void LogManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<LogManager>().AsCached().NonLazy();
}

} // namespace game
