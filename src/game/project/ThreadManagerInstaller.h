#pragma once

#include "engine/di/Container.h"

namespace game {

// Binds ThreadManager to IThreadManager, one instance, made at once.
class ThreadManagerInstaller : public engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace game
