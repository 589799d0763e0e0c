/*
 * Registers the preferences manager with the container as a single instance, created eagerly.
 */
#include "game/save/PreferencesManagerInstaller.h"

#include "game/save/PreferencesManager.h"

namespace game {

void PreferencesManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<PreferencesManager>().AsSingle().NonLazy();
}

} // namespace game
