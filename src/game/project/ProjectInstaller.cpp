/*
 * Fills the project container by running one installer per shared service, then binds the tuning
 * object the constructor was given.
 */
#include "game/project/ProjectInstaller.h"

#include "engine/signals/SignalBinding.h"
#include "game/data/Setting.h"
#include "game/managers/AnalyticsManagerInstaller.h"
#include "game/project/ConfigManagerInstaller.h"
#include "game/project/DebugManagerInstaller.h"
#include "game/project/LogManagerInstaller.h"
#include "game/project/SceneManagerInstaller.h"
#include "game/project/ThreadManagerInstaller.h"
#include "game/project/VibrationManagerInstaller.h"
#include "game/save/PreferencesManagerInstaller.h"

namespace game {

void ProjectInstaller::InstallBindings() {
    auto& container = GetContainer();
    // The bus goes first, because SceneManagerInstaller resolves it while it installs and declares
    // its signals on it.
    engine::InstallSignalBus(container);
    container.Install<ConfigManagerInstaller>();
    container.Install<SceneManagerInstaller>();
    container.Install<ThreadManagerInstaller>();
    container.Install<PreferencesManagerInstaller>();
    container.Install<VibrationManagerInstaller>();
    container.Install<DebugManagerInstaller>();
    container.Install<LogManagerInstaller>();
    container.Install<AnalyticsManagerInstaller>();
    // The container refers to the caller's own object, so changes to it are seen everywhere;
    // resolving it takes the id as well as the type.
    container.Bind<Setting>().WithId("setting").FromInstance(*_setting).AsCached().NonLazy();
}

} // namespace game
