/*
 * Sums one-shot voices and a looping music clip into the output buffer, then limits the result.
 * Play and SetMusic only change state under the mutex; Mix takes the same mutex and moves every
 * playback position, so a new sound starts at the beginning of the next buffer mixed. The music
 * gain and the limiter gain carry over from one Mix call to the next, which keeps the level
 * continuous across buffers.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mixer::Play(AudioClipRef clip, float volume, float pan) {
    // A silent play is refused before it can push out an audible voice. A sample rate of 0 would
    // give a step of 0, and such a voice would never reach its end.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || volume <= 0.0f) {
        return;
    }
    std::lock_guard lock(_mutex);
    if (_voices.size() >= MAX_VOICES) {
        // Voices are appended and later removed without reordering, so the front one is the
        // oldest.
        _voices.erase(_voices.begin());
    }
    Voice voice;
    // A 22050 Hz clip in a 44100 Hz mixer steps by 0.5, so it lasts as long as it should. The rate
    // is read before the clip is moved away on the next line.
    voice.step = static_cast<double>(clip->sampleRate) / static_cast<double>(_sampleRate);
    voice.clip = std::move(clip);
    voice.volume = volume;
    // A balance rather than equal power: a centred voice keeps its full level on both channels.
    pan = std::clamp(pan, -1.0f, 1.0f);
    // A pan of 0.5 gives left 0.5 and right 1: only the far side is turned down.
    voice.left = std::min(1.0f, 1.0f - pan);
    voice.right = std::min(1.0f, 1.0f + pan);
    _voices.push_back(std::move(voice));
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    // A negative volume would flip the signal rather than silence it, so it counts as 0.
    _masterVolume = volume < 0.0f ? 0.0f : volume;
}

void Mixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

void Mixer::SetMusic(AudioClipRef clip, float volume) {
    std::lock_guard lock(_mutex);
    if (!clip || clip->samples.empty()) {
        // The clip is kept for now, because Mix still needs its samples for the fade out.
        _musicStopping = _music != nullptr;
        return;
    }
    // The same clip given again keeps its position and gain, so music that is still fading out
    // rises again from where it is.
    if (clip != _music) {
        _music = std::move(clip);
        _musicPosition = 0;
        _musicGain = 0.0f;
    }
    _musicVolume = std::max(volume, 0.0f);
    _musicStopping = false;
}

bool Mixer::IsMusicPlaying() const {
    std::lock_guard lock(_mutex);
    return _music != nullptr && !_musicStopping;
}

std::uint64_t Mixer::GetMixedFrames() const {
    std::lock_guard lock(_mutex);
    return _mixedFrames;
}

std::size_t Mixer::GetVoiceCount() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

void Mixer::Mix(float* out, std::size_t frames, int channels) {
    std::fill(out, out + frames * static_cast<std::size_t>(channels), 0.0f);
    std::lock_guard lock(_mutex);
    // Counted even when nothing sounds, so the clock follows the output and not the voices.
    _mixedFrames += frames;
    for (auto& voice : _voices) {
        const auto& samples = voice.clip->samples;
        for (std::size_t f = 0; f < frames; ++f) {
            const auto index = static_cast<std::size_t>(voice.position);
            // A finished voice adds nothing more here; it leaves the list after the loop, since
            // erasing now would upset the iteration.
            if (index >= samples.size()) {
                break;
            }
            // Linear interpolation between neighbours for clips at another rate.
            const float next = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
            const auto frac = static_cast<float>(voice.position - static_cast<double>(index));
            const float value =
                (samples[index] + (next - samples[index]) * frac) * voice.volume * _masterVolume;
            float* frame = out + f * static_cast<std::size_t>(channels);
            for (int c = 0; c < channels; ++c) {
                const float gain =
                    channels < 2 ? 1.0f : (c == 0 ? voice.left : (c == 1 ? voice.right : 1.0f));
                frame[c] += value * gain;
            }
            voice.position += voice.step;
        }
    }
    if (_music) {
        // Only the native rate: the music is made at the mixer's own rate.
        const auto& samples = _music->samples;
        const float target = _musicStopping ? 0.0f : _musicVolume;
        // The step is for a full gain of 1: at 44100 Hz it is 1/2205, so a volume of 0.5 is
        // reached in about 25 ms, half of MUSIC_FADE.
        const float fadeStep = 1.0f / (MUSIC_FADE * static_cast<float>(_sampleRate));
        for (std::size_t f = 0; f < frames; ++f) {
            _musicGain = _musicGain < target ? std::min(target, _musicGain + fadeStep)
                                             : std::max(target, _musicGain - fadeStep);
            const float value = samples[_musicPosition] * _musicGain * _masterVolume;
            _musicPosition = (_musicPosition + 1) % samples.size();
            float* frame = out + f * static_cast<std::size_t>(channels);
            for (int c = 0; c < channels; ++c) {
                frame[c] += value;
            }
        }
        // The fade clamps to its target, so the gain reaches exactly 0 and the clip is let go only
        // once it is inaudible.
        if (_musicStopping && _musicGain <= 0.0f) {
            _music.reset();
            _musicStopping = false;
        }
    }
    std::erase_if(_voices,
                  [](const Voice& v) { return v.position >= static_cast<double>(v.clip->samples.size()); });
    // A peak limiter: the gain drops at once to what keeps the loudest channel at LIMIT and comes
    // back over LIMIT_RELEASE, so a pile of impacts ducks instead of clipping.
    const float release = 1.0f - std::exp(-1.0f / (LIMIT_RELEASE * static_cast<float>(_sampleRate)));
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = out + f * static_cast<std::size_t>(channels);
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) {
            peak = std::max(peak, std::abs(frame[c]));
        }
        // Recovery comes before the peak test, so the gain is checked again after it has risen.
        // Each frame closes a small share of the gap to 1; after LIMIT_RELEASE about 37% of it is
        // left.
        _limiterGain += (1.0f - _limiterGain) * release;
        if (peak * _limiterGain > LIMIT) {
            // A peak of 1.78 sets the gain to 0.5. One gain serves all channels of the frame, so
            // ducking does not shift the stereo balance.
            _limiterGain = LIMIT / peak;
        }
        for (int c = 0; c < channels; ++c) {
            frame[c] = std::clamp(frame[c] * _limiterGain, -LIMIT, LIMIT);
        }
    }
}

} // namespace engine
