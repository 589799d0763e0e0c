#pragma once
// Building blocks for clips made in code: a seeded noise, an empty clip to add into, a bell-like
// tone and a peak normaliser. Everything is deterministic, so a clip comes out the same on every run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::synthesis {

inline constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// A xorshift noise in -1..1: the same sequence for the same seed (which must not be 0).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t _state;
};

// The frequency in Hz of a MIDI note number (69 is the A at 440 Hz).
[[nodiscard]] float NoteFrequency(int midi);

// A silent clip of `seconds` at `sampleRate`, to add sounds into.
[[nodiscard]] std::shared_ptr<AudioClip> Blank(std::string name, int sampleRate, float seconds);

// Scales the clip so that its loudest sample is `peak` (a silent clip stays silent): every clip is
// made at a known level, and a mix's headroom is planned from those levels.
[[nodiscard]] AudioClipRef Normalized(std::shared_ptr<AudioClip> clip, float peak);

// Adds a bell-like tone into `samples` from `start` for `seconds`: a sine at `frequency` with
// `overtones` of its octave and twelfth, at `level`, rising over `attack` seconds, dying away at
// `decay` per second and fading to nothing in its last 10 ms, so that it never stops on a step.
// Past the end of `samples` it wraps round to the start when `wrap` (for loops) and stops otherwise.
void AddTone(std::vector<float>& samples, int sampleRate, std::size_t start, float seconds, float frequency,
             float level, float decay, float attack = 0.004f, bool wrap = false, float overtones = 0.3f);

} // namespace engine::synthesis
