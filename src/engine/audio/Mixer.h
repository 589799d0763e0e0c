#pragma once
// Plays one-shot clips over each other: every voice adds its samples, placed left or right by its
// pan, until its clip ends. A limiter keeps the sum at or below LIMIT (loud moments duck for a
// moment instead of clipping). At most MAX_VOICES sound at once (a new one takes the oldest's place).
// Beside the voices one music clip can loop without end, centred; it fades in and out over
// MUSIC_FADE so that switching it never clicks.
// Play may be called from the main thread while Mix runs on the audio thread.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Mixer {
public:
    static constexpr std::size_t MAX_VOICES = 32;
    static constexpr float LIMIT = 0.89f;         // about -1 dB below full scale
    static constexpr float LIMIT_RELEASE = 0.15f; // seconds for the ducked gain to come most of the way back
    static constexpr float MUSIC_FADE = 0.05f;    // seconds

    explicit Mixer(int sampleRate = 44100) : _sampleRate(sampleRate) {}

    // `pan` from -1 (left only) through 0 (both channels at full) to 1 (right only); clamped.
    void Play(AudioClipRef clip, float volume, float pan = 0.0f);
    void StopAll();
    // Loops `clip` (made at the mixer's own rate) at `volume` from its start (a clip already looping only
    // changes its volume); null fades the music out and drops it.
    void SetMusic(AudioClipRef clip, float volume);
    // True from SetMusic with a clip until a null one (the fade out counts as stopped).
    [[nodiscard]] bool IsMusicPlaying() const;
    // Fills `frames` frames of `channels` interleaved samples: with two or more channels the first is
    // left and the second right (others get the centre mix); with one, every voice at full.
    void Mix(float* out, std::size_t frames, int channels);
    [[nodiscard]] std::size_t GetVoiceCount() const;
    // Frames mixed since the mixer was made: the output's clock.
    [[nodiscard]] std::uint64_t GetMixedFrames() const;
    [[nodiscard]] int GetSampleRate() const { return _sampleRate; }
    void SetMasterVolume(float volume);

private:
    struct Voice {
        AudioClipRef clip;
        double position = 0.0; // in the clip's samples
        double step = 1.0;     // clip samples per output sample
        float volume = 1.0f;
        float left = 1.0f; // the pan's gains
        float right = 1.0f;
    };

    int _sampleRate;
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    float _masterVolume = 1.0f;
    AudioClipRef _music;
    std::size_t _musicPosition = 0;
    float _musicVolume = 0.0f;
    float _musicGain = 0.0f; // follows the target (the volume, or 0 while stopping) over MUSIC_FADE
    bool _musicStopping = false;
    float _limiterGain = 1.0f; // ducked below 1 while the sum would pass LIMIT
    std::uint64_t _mixedFrames = 0;
};

} // namespace engine
