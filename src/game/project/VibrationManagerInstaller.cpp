/*
 * Lets code that resolves IVibrationManager play haptics through one shared object.
 */
#include "game/project/VibrationManagerInstaller.h"

#include "game/project/VibrationManager.h"

namespace game {

void VibrationManagerInstaller::InstallBindings() {
    GetContainer().BindInterfacesTo<VibrationManager>().AsSingle().NonLazy();
}

} // namespace game
