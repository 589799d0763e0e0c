#pragma once
// Plays one-shot clips over each other: every voice adds its samples until its clip ends; the sum
// is clamped to -1..1. At most MAX_VOICES sound at once (a new one takes the oldest's place).
// Play may be called from the main thread while Mix runs on the audio thread.

#include <cstddef>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Mixer {
public:
    static constexpr std::size_t MAX_VOICES = 32;

    explicit Mixer(int sampleRate = 44100) : _sampleRate(sampleRate) {}

    void Play(AudioClipRef clip, float volume);
    void StopAll();
    // Fills `frames` frames of `channels` interleaved samples (the same mono mix on every channel).
    void Mix(float* out, std::size_t frames, int channels);
    [[nodiscard]] std::size_t GetVoiceCount() const;
    [[nodiscard]] int GetSampleRate() const { return _sampleRate; }
    void SetMasterVolume(float volume);

private:
    struct Voice {
        AudioClipRef clip;
        double position = 0.0; // in the clip's samples
        double step = 1.0;     // clip samples per output sample
        float volume = 1.0f;
    };

    int _sampleRate;
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    float _masterVolume = 1.0f;
};

} // namespace engine
