/*
 * NonLazy matters here: the settings apply even if nothing ever asks for IConfigManager.
 */
#include "game/ConfigManagerInstaller.h"

#include "game/ConfigManager.h"

namespace game {

void ConfigManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<ConfigManager>().AsSingle().NonLazy();
}

} // namespace game
