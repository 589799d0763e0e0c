#pragma once

#include "engine/di/Container.h"

namespace game {

// Declares SceneLoadSignal and SceneUnloadSignal on the container's signal bus (nobody needs to
// listen), then binds SceneManager to its interfaces, one instance, made at once.
class SceneManagerInstaller : public engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace game
