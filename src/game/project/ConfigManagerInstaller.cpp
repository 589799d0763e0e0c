#include "game/project/ConfigManagerInstaller.h"

#include "game/project/ConfigManager.h"

namespace game {

void ConfigManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<ConfigManager>().AsSingle().NonLazy();
}

} // namespace game
