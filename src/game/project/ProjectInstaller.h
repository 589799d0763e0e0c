#pragma once
// The project container's installer: the services every scene shares, bound once for the run,
// in this order: the project's signal bus, ConfigManager, SceneManager with its two signals,
// ThreadManager, PreferencesManager, VibrationManager, DebugManager, LogManager, the three
// analytics receivers, and the tuning asset under "setting".
//
// It needs the platform services in the container first (see SetUpProject): the settings store,
// the analytics, attribution and app-events services, and AdjustSettings.

#include "engine/di/Container.h"

namespace game {

struct Setting;

class ProjectInstaller : public engine::Installer {
public:
    // `setting` is the tuning asset for the run; it must outlive the container.
    explicit ProjectInstaller(Setting& setting) : _setting(&setting) {}

    void InstallBindings() override;

private:
    Setting* _setting;
};

} // namespace game
