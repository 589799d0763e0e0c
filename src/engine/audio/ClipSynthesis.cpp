/*
 * Builds clips by summing into a zeroed sample buffer. Blank allocates it, AddTone adds decaying
 * tones in place, and Normalized comes last, since it returns the clip as const.
 */
#include "engine/audio/ClipSynthesis.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::synthesis {

float NoteFrequency(int midi) {
    // Twelve semitones double the frequency: note 60 is nine below 69, so 440 * 2^(-9/12) gives
    // about 261.6 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::shared_ptr<AudioClip> Blank(std::string name, int sampleRate, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)), 0.0f);
    return clip;
}

AudioClipRef Normalized(std::shared_ptr<AudioClip> clip, float peak) {
    float loudest = 0.0f;
    for (float s : clip->samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent clip would otherwise divide by zero and fill with NaN.
    if (loudest > 0.0f) {
        for (float& s : clip->samples) {
            s *= peak / loudest;
        }
    }
    return clip;
}

void AddTone(std::vector<float>& samples, int sampleRate, std::size_t start, float seconds, float frequency,
             float level, float decay, float attack, bool wrap, float overtones) {
    // An empty buffer has no index to write, and the wrap below would take a remainder by zero.
    if (samples.empty()) {
        return;
    }
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    const float rate = static_cast<float>(sampleRate);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t index = start + i;
        if (index >= samples.size()) {
            if (!wrap) {
                break;
            }
            // With 100 samples and a start of 90, the tone's sample 15 lands on index 5, added to
            // what is already there.
            index %= samples.size();
        }
        const float t = static_cast<float>(i) / rate;
        // Stays at 1 until 10 ms before the end, then falls in a straight line: with 5 ms left it
        // is 0.5.
        const float tail = std::min(1.0f, (seconds - t) / 0.01f);
        const float envelope = std::min(1.0f, t / attack) * std::exp(-decay * t) * tail;
        const float phase = TAU * frequency * t;
        const float value = std::sin(phase) + overtones * 0.5f * std::sin(2.0f * phase) +
                            overtones * 0.25f * std::sin(3.0f * phase);
        samples[index] += value * envelope * level;
    }
}

} // namespace engine::synthesis
