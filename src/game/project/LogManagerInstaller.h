#pragma once

#include "engine/di/Container.h"

namespace game {

// Binds LogManager to ILogManager, one cached instance, made at once.
class LogManagerInstaller : public engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace game
