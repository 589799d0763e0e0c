/*
 * Binds the run's one VibrationManager, reached through its interface.
 */
#include "game/VibrationManagerInstaller.h"

#include "game/VibrationManager.h"

namespace game {

void VibrationManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<VibrationManager>().AsSingle().NonLazy();
}

} // namespace game
