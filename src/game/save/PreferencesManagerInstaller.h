#pragma once

#include "engine/di/Container.h"

namespace game {

// Binds PreferencesManager to both of its interfaces, one instance for the run, made at once.
// Needs the settings store in the container.
class PreferencesManagerInstaller : public engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace game
