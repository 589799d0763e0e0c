#pragma once

#include "engine/di/Container.h"

namespace game {

// Binds IDebugManager to one DebugManager for the run, made at once.
class DebugManagerInstaller : public engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace game
