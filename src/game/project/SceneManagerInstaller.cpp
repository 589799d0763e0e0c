/*
 * Declares the two scene signals before binding the manager that fires them; the signal bus must
 * already be in the container, because it is resolved during installation.
 */
#include "game/project/SceneManagerInstaller.h"

#include "engine/signals/SignalBus.h"
#include "game/project/SceneLoadSignal.h"
#include "game/project/SceneManager.h"
#include "game/project/SceneUnloadSignal.h"

namespace game {

void SceneManagerInstaller::InstallBindings() {
    auto& container = GetContainer();
    auto& bus = container.Resolve<engine::SignalBus>();
    bus.DeclareSignal<SceneLoadSignal>();
    bus.DeclareSignal<SceneUnloadSignal>();
    container.BindInterfacesTo<SceneManager>().AsSingle().NonLazy();
}

} // namespace game
