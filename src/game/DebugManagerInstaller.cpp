/*
 * NonLazy creates the manager unasked, so its console does not wait for a first user.
 */
#include "game/DebugManagerInstaller.h"

#include "game/DebugManager.h"

namespace game {

void DebugManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<DebugManager>().AsSingle().NonLazy();
}

} // namespace game
