#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynthesis.h"

namespace engine {

namespace {

struct ImpactRecipe {
    const char* name;
    float seconds; // length
    float pitch;   // start frequency of the body's thump, in Hz
    float noise;   // share of crunch in the mix
    float decay;   // how fast it dies away (per second)
    float loudness;
};

// Heavier impacts are lower, longer and noisier.
constexpr ImpactRecipe RECIPES[4] = {
    {"impact_light", 0.18f, 420.0f, 0.35f, 28.0f, 0.55f},
    {"impact_medium", 0.28f, 260.0f, 0.5f, 17.0f, 0.7f},
    {"impact_heavy", 0.42f, 150.0f, 0.62f, 10.0f, 0.85f},
    {"impact_crash", 0.65f, 85.0f, 0.75f, 6.0f, 1.0f},
};

} // namespace

std::vector<AudioClipRef> SynthesizeImpactClips(int sampleRate) {
    std::vector<AudioClipRef> clips;
    synthesis::Noise noise(0x2545F491u); // a fixed seed keeps the clips the same on every run
    for (const auto& recipe : RECIPES) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = recipe.name;
        clip->sampleRate = sampleRate;
        const auto count = static_cast<std::size_t>(recipe.seconds * static_cast<float>(sampleRate));
        clip->samples.resize(count);
        float phase = 0.0f;
        float lowpass = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            const float envelope = std::exp(-recipe.decay * t) * std::min(1.0f, t * 800.0f);
            // The thump's pitch falls as it rings out.
            const float frequency = recipe.pitch * (0.55f + 0.45f * std::exp(-t * 12.0f));
            phase += 2.0f * std::numbers::pi_v<float> * frequency / static_cast<float>(sampleRate);
            lowpass += (noise.Next() - lowpass) * 0.35f;
            const float body = std::sin(phase);
            const float value = (body * (1.0f - recipe.noise) + lowpass * recipe.noise * 1.6f) * envelope;
            clip->samples[i] = std::clamp(value * recipe.loudness, -1.0f, 1.0f);
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

} // namespace engine
