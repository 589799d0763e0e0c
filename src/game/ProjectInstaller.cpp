/*
 * Binds the services shared by the whole run into the project container by running one installer
 * after another. The signal bus goes in first because SceneManagerInstaller resolves it while
 * installing, to declare its signals.
 */
#include "game/ProjectInstaller.h"

#include "engine/signals/SignalBinding.h"
#include "game/ConfigManagerInstaller.h"
#include "game/DebugManagerInstaller.h"
#include "game/LogManagerInstaller.h"
#include "game/SceneManagerInstaller.h"
#include "game/ThreadManagerInstaller.h"
#include "game/VibrationManagerInstaller.h"
#include "game/entities/Setting.h"
#include "game/managers/AnalyticsManagerInstaller.h"
#include "game/save/PreferencesManagerInstaller.h"

namespace game {

void ProjectInstaller::InstallBindings() {
    auto& container = GetContainer();
    engine::InstallSignalBus(container);
    container.Install<ConfigManagerInstaller>();
    container.Install<SceneManagerInstaller>();
    container.Install<ThreadManagerInstaller>();
    container.Install<PreferencesManagerInstaller>();
    container.Install<VibrationManagerInstaller>();
    container.Install<DebugManagerInstaller>();
    container.Install<LogManagerInstaller>();
    container.Install<AnalyticsManagerInstaller>();
    // Bound under an id, so a consumer asks for a Setting together with "setting".
    container.Bind<Setting>().WithId("setting").FromInstance(*_setting).AsCached().NonLazy();
}

} // namespace game
