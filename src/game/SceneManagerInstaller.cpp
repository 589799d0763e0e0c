/*
 * Declares the two scene signals before binding SceneManager, which fires them.
 */
#include "game/SceneManagerInstaller.h"

#include "engine/signals/SignalBus.h"
#include "game/SceneLoadSignal.h"
#include "game/SceneManager.h"
#include "game/SceneUnloadSignal.h"

namespace game {

void SceneManagerInstaller::InstallBindings() {
    auto& container = GetContainer();
    // Resolved during installation, so the bus must be bound before this installer runs.
    auto& bus = container.Resolve<engine::SignalBus>();
    bus.DeclareSignal<SceneLoadSignal>();
    bus.DeclareSignal<SceneUnloadSignal>();
    container.BindInterfacesTo<SceneManager>().AsSingle().NonLazy();
}

} // namespace game
