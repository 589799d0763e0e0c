#pragma once

#include "engine/di/Lifecycle.h"
#include "game/project/IConfigManager.h"

namespace engine {
class Injector;
}

namespace game {

// When made: 60 frames per second, one finger only (when the engine has input), and tweens
// without safe mode, so that a failing tween callback shows where it fails.
class ConfigManager : public IConfigManager {
public:
    using Interfaces = engine::Interfaces<IConfigManager>;
    static constexpr int TARGET_FRAME_RATE = 60;

    void Inject(engine::Injector& in);
};

} // namespace game
