/*
 * Mixes overlapping clips into one mono signal and writes it to every output channel. Play appends
 * a voice with its own read position; Mix advances the voices and drops those that have run out.
 * The voice list and the master volume are shared between threads, so the methods here lock the
 * mutex before touching them.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>

namespace engine {

void Mixer::Play(AudioClipRef clip, float volume) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || volume <= 0.0f) {
        return;
    }
    std::lock_guard lock(_mutex);
    if (_voices.size() >= MAX_VOICES) {
        _voices.erase(_voices.begin());
    }
    Voice voice;
    // A 22050 Hz clip on a 44100 Hz output gets step 0.5, so each clip sample spans two output
    // frames.
    voice.step = static_cast<double>(clip->sampleRate) / static_cast<double>(_sampleRate);
    voice.clip = std::move(clip);
    voice.volume = volume;
    _voices.push_back(std::move(voice));
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = volume < 0.0f ? 0.0f : volume;
}

void Mixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

std::size_t Mixer::GetVoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

void Mixer::Mix(float* out, std::size_t frames, int channels) {
    std::fill(out, out + frames * static_cast<std::size_t>(channels), 0.0f);
    std::lock_guard lock(_mutex);
    for (auto& voice : _voices) {
        const auto& samples = voice.clip->samples;
        for (std::size_t f = 0; f < frames; ++f) {
            const auto index = static_cast<std::size_t>(voice.position);
            if (index >= samples.size()) {
                break;
            }
            // Linear interpolation between neighbours for clips at another rate.
            const float next = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
            // Position 2.25 gives index 2 and frac 0.25: three quarters of sample 2 plus a quarter
            // of sample 3.
            const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
            const float value =
                (samples[index] + (next - samples[index]) * frac) * voice.volume * _masterVolume;
            for (int c = 0; c < channels; ++c) {
                out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] += value;
            }
            voice.position += voice.step;
        }
    }
    // A position at or past the clip's end marks a finished voice. Erasing waits until the loop
    // over the voices is done, as it would invalidate the iteration.
    std::erase_if(_voices,
                  [](const Voice& v) { return v.position >= static_cast<double>(v.clip->samples.size()); });
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace engine
