#pragma once

#include "engine/di/Container.h"

namespace game {

// Binds VibrationManager to IVibrationManager, one instance, made at once.
class VibrationManagerInstaller : public engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace game
