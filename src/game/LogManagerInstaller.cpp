/*
 * Makes the discarding log available through its interface, without callers naming the class.
 */
#include "game/LogManagerInstaller.h"

#include "game/LogManager.h"

namespace game {

void LogManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<LogManager>().AsCached().NonLazy();
}

} // namespace game
