#pragma once
// Haptic feedback presets. Desktops have no vibration motor, so playing one only records it (the
// last MAX_RECORDED plays), which is what tests and the bot read.

#include <deque>
#include <string_view>

#include "engine/EngineSystem.h"

namespace engine {

class Engine;

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

[[nodiscard]] std::string_view HapticPresetName(HapticPreset preset);

struct PlayedHaptic {
    HapticPreset preset = HapticPreset::Selection;
    long frame = 0;
};

class Haptics : public EngineSystem {
public:
    static constexpr std::size_t MAX_RECORDED = 256;

    explicit Haptics(Engine& engine) : _engine(&engine) {}

    // Plays (records) the preset; a disabled system plays nothing.
    void Play(HapticPreset preset);
    [[nodiscard]] bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    [[nodiscard]] const std::deque<PlayedHaptic>& GetPlayed() const { return _played; }
    void ClearPlayed() { _played.clear(); }

private:
    Engine* _engine;
    std::deque<PlayedHaptic> _played;
    bool _enabled = true;
};

} // namespace engine
