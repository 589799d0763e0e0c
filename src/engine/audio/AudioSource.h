#pragma once
// A sound source on a scene object: plays one-shot clips through the Audio system at its volume.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    float volume = 1.0f;
    AudioClipRef clip; // played by Play()

    // `pan` from -1 (left) to 1 (right).
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f, float pan = 0.0f);
    void Play() { PlayOneShot(clip); }
};

} // namespace engine
