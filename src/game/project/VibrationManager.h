#pragma once

#include "engine/di/Lifecycle.h"
#include "game/project/IVibrationManager.h"

namespace engine {
class Engine;
class Injector;
} // namespace engine

namespace game {

// Plays presets on the engine's haptics system. Haptics count as supported when the engine has
// that system (on desktops it records the plays instead of vibrating); without it nothing plays.
class VibrationManager : public IVibrationManager {
public:
    using Interfaces = engine::Interfaces<IVibrationManager>;

    void Inject(engine::Injector& in);
    [[nodiscard]] bool IsHapticSupported() const override;
    void Haptic(engine::HapticPreset type) override;

private:
    engine::Engine* _engine = nullptr;
};

} // namespace game
