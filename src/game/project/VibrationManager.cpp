/*
 * Looks the haptics system up on every call instead of caching it, so one added after injection is
 * still found; without an engine, Haptic does nothing.
 */
#include "game/project/VibrationManager.h"

#include "engine/Engine.h"
#include "engine/di/Container.h"

namespace game {

void VibrationManager::Inject(engine::Injector& in) {
    _engine = in.GetContainer().GetEngine();
}

bool VibrationManager::IsHapticSupported() const {
    return _engine != nullptr && _engine->GetSystem<engine::Haptics>() != nullptr;
}

void VibrationManager::Haptic(engine::HapticPreset type) {
    if (auto* haptics = _engine != nullptr ? _engine->GetSystem<engine::Haptics>() : nullptr) {
        haptics->Play(type);
    }
}

} // namespace game
