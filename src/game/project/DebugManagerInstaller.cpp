#include "game/project/DebugManagerInstaller.h"

#include "game/project/DebugManager.h"

namespace game {

void DebugManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<DebugManager>().AsSingle().NonLazy();
}

} // namespace game
