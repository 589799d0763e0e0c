#pragma once
// A sound as mono samples in -1..1 at a sample rate. Clips are immutable and shared.

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    [[nodiscard]] float GetLength() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Four impact sounds of rising weight (a light knock to a heavy crash), made at start-up from
// noise and a falling tone. Deterministic: the same samples on every run.
[[nodiscard]] std::vector<AudioClipRef> SynthesizeImpactClips(int sampleRate = 44100);

// A few bars of gentle music that loop without a seam (its last sample leads into its first).
[[nodiscard]] AudioClipRef SynthesizeMusicLoop(int sampleRate = 44100);

} // namespace engine
