#pragma once
// One-shot sound. Every play is recorded (the last MAX_RECORDED of them), so headless tests can
// check what would have been heard; windowed runs also mix it on the SDL audio device when one
// opens (without one the game stays silent and says so once). The music loop is handed to the
// mixer whatever the device, so that what would sound can be read from the mixer.

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class Engine;
class Mixer;

struct PlayedSound {
    std::string clip;
    float volume = 1.0f;
    long frame = 0;
    float pan = 0.0f; // -1 left .. 1 right
};

class Audio : public EngineSystem {
public:
    static constexpr std::size_t MAX_RECORDED = 256;
    // The mixer's and the device's rate: clips made at it play without resampling.
    static constexpr int SAMPLE_RATE = 44100;

    explicit Audio(Engine& engine);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default output device; false (and a message on standard error) when there is none.
    // With RUBBLEDROP_SOUND_LOG naming a file, every play from then on is also written there, one
    // line each: the output's time in seconds (when the sound starts in what the device plays),
    // the clip, the volume and the pan; for matching a recording of the output to the game.
    bool OpenDevice();
    void CloseDevice();
    [[nodiscard]] bool HasDevice() const { return _device != 0; }

    // Mixes the clip and records the play; a muted system does neither.
    void PlayOneShot(const AudioClipRef& clip, float volume = 1.0f, float pan = 0.0f);
    [[nodiscard]] const std::deque<PlayedSound>& GetPlayed() const { return _played; }
    void ClearPlayed() { _played.clear(); }

    // The four synthesised impact clips, lightest first.
    [[nodiscard]] const std::vector<AudioClipRef>& GetImpactClips() const { return _impactClips; }

    // The music: `clip` loops at `volume` while the music is on (null: the game has none). The
    // Sound switch (SetMuted) leaves it alone; it has a switch of its own.
    void SetMusic(AudioClipRef clip, float volume);
    void SetMusicOn(bool on);
    [[nodiscard]] bool IsMusicOn() const { return _musicOn; }
    // The music loop, made once a process on first use, at the mixer's rate.
    [[nodiscard]] static const AudioClipRef& GetMusicLoop();

    [[nodiscard]] bool IsMuted() const { return _muted; }
    void SetMuted(bool muted) { _muted = muted; }

    [[nodiscard]] Mixer& GetMixer() { return *_mixer; }

private:
    void Record(const std::string& clip, float volume, float pan);

    Engine* _engine;
    std::unique_ptr<Mixer> _mixer;
    std::vector<AudioClipRef> _impactClips;
    AudioClipRef _music;
    float _musicVolume = 1.0f;
    bool _musicOn = true;
    std::deque<PlayedSound> _played;
    unsigned _device = 0; // SDL audio device id; 0 when none is open
    std::ofstream _log;
    bool _muted = false;
};

} // namespace engine
