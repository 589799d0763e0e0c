#pragma once

#include "engine/di/Container.h"

namespace game {

// Binds ConfigManager to IConfigManager, one instance, made at once.
class ConfigManagerInstaller : public engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace game
