/*
 * Plays one-shot clips and a music track through a mixer that SDL's audio callback drains while a
 * device is open. Each sound that starts is also recorded in a bounded history, with or without a
 * device, so a silent run still shows what would have been heard. OpenDevice and CloseDevice pair
 * the SDL audio subsystem with the device, and a non-zero _device means both are held.
 */
#include "engine/audio/Audio.h"

#include <cstdio>
#include <cstdlib>

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/audio/Mixer.h"

namespace engine {

namespace {

// Clips are immutable: one process makes the loop once and every engine shares it (tests start
// hundreds of engines).
const AudioClipRef& SharedMusicLoop() {
    static const AudioClipRef music = SynthesizeMusicLoop(Audio::SAMPLE_RATE);
    return music;
}

void Callback(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    // A frame is one float for each of two channels, 8 bytes: a 4096-byte buffer holds 512 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * 2);
    mixer->Mix(reinterpret_cast<float*>(stream), frames, 2);
}

} // namespace

Audio::Audio(Engine& engine)
    : _engine(&engine), _mixer(std::make_unique<Mixer>(SAMPLE_RATE)),
      _impactClips(SynthesizeImpactClips(SAMPLE_RATE)) {}

Audio::~Audio() {
    // The callback holds a raw pointer to the mixer, so the device must close before the members
    // are destroyed.
    CloseDevice();
}

bool Audio::OpenDevice() {
    if (_device != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Callback;
    want.userdata = _mixer.get();
    SDL_AudioSpec have{};
    // With no allowed changes (the last 0), SDL converts to the hardware's format itself, and the
    // callback can rely on stereo floats.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::fprintf(stderr, "audio: no sound device (%s); playing silently\n", SDL_GetError());
        // Gives back the initialisation made above; CloseDevice would not, as _device is still 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _device = device;
    if (const char* logPath = std::getenv("RUBBLEDROP_SOUND_LOG"); logPath != nullptr && *logPath != '\0') {
        _log.open(logPath, std::ios::trunc);
    }
    // SDL opens devices paused; the callback starts running here.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void Audio::CloseDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _device = 0;
        // SDL shuts down entirely only when no other subsystem, such as video, is still in use.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

void Audio::PlayOneShot(const AudioClipRef& clip, float volume, float pan) {
    // A muted game plays nothing at all: the clip is neither mixed nor counted as heard.
    if (!clip || _muted) {
        return;
    }
    Record(clip->name, volume, pan);
    if (_device != 0) {
        _mixer->Play(clip, volume, pan);
    }
}

void Audio::Record(const std::string& clip, float volume, float pan) {
    _played.push_back({clip, volume, _engine->GetTime().frameCount, pan});
    if (_played.size() > MAX_RECORDED) {
        _played.pop_front();
    }
    if (_log.is_open()) {
        // Log times follow the audio mixed so far, not the frame clock: as many frames as the
        // sample rate make 1 second.
        const double seconds =
            static_cast<double>(_mixer->GetMixedFrames()) / static_cast<double>(_mixer->GetSampleRate());
        _log << seconds << ' ' << clip << ' ' << volume << ' ' << pan << '\n' << std::flush;
    }
}

void Audio::SetMusic(AudioClipRef clip, float volume) {
    _music = std::move(clip);
    _musicVolume = volume;
    // Reapplies the current switch: a clip set while music is off is kept until it is turned on.
    SetMusicOn(_musicOn);
}

void Audio::SetMusicOn(bool on) {
    // Read before the mixer changes, so that turning on music that already plays adds no second
    // record.
    const bool wasPlaying = _mixer->IsMusicPlaying();
    _musicOn = on;
    if (_musicOn && _music) {
        _mixer->SetMusic(_music, _musicVolume);
        if (!wasPlaying) {
            Record(_music->name, _musicVolume, 0.0f);
        }
    } else {
        _mixer->SetMusic(nullptr, 0.0f);
    }
}

const AudioClipRef& Audio::GetMusicLoop() {
    return SharedMusicLoop();
}

} // namespace engine
