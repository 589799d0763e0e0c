/*
 * Binds the run's one ThreadManager, reached through its interface.
 */
#include "game/ThreadManagerInstaller.h"

#include "game/ThreadManager.h"

namespace game {

void ThreadManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<ThreadManager>().AsSingle().NonLazy();
}

} // namespace game
