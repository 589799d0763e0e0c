/*
 * Lets code that resolves IThreadManager hand work to the main thread.
 */
#include "game/project/ThreadManagerInstaller.h"

#include "game/project/ThreadManager.h"

namespace game {

void ThreadManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<ThreadManager>().AsSingle().NonLazy();
}

} // namespace game
