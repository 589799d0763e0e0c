/*
 * Turns presets into fixed names and keeps a bounded history of play requests, each stamped with
 * the engine's current frame count.
 */
#include "engine/platform/Haptics.h"

#include "engine/Engine.h"

namespace engine {

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return "Selection";
    case HapticPreset::Success:
        return "Success";
    case HapticPreset::Warning:
        return "Warning";
    case HapticPreset::Failure:
        return "Failure";
    case HapticPreset::LightImpact:
        return "LightImpact";
    case HapticPreset::MediumImpact:
        return "MediumImpact";
    case HapticPreset::HeavyImpact:
        return "HeavyImpact";
    case HapticPreset::RigidImpact:
        return "RigidImpact";
    case HapticPreset::SoftImpact:
        return "SoftImpact";
    }
    return "Unknown";
}

void Haptics::Play(HapticPreset preset) {
    // While disabled, a request leaves no record and the engine is not touched.
    if (!_enabled) {
        return;
    }
    _played.push_back({preset, _engine->GetTime().frameCount});
    // Each call adds one entry, so dropping one from the front, the oldest, restores the limit.
    if (_played.size() > MAX_RECORDED) {
        _played.pop_front();
    }
}

} // namespace engine
