#pragma once

#include "engine/platform/Haptics.h"

namespace game {

// Haptic feedback through the platform's preset patterns.
class IVibrationManager {
public:
    virtual ~IVibrationManager() = default;
    [[nodiscard]] virtual bool IsHapticSupported() const = 0;
    virtual void Haptic(engine::HapticPreset type) = 0;
};

} // namespace game
