/*
 * Forwards a one-shot to the engine's Audio system with both volumes multiplied, and drops it
 * silently when that system is absent or this component is inactive.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale, float pan) {
    if (auto* audio = GetEngine().GetSystem<Audio>(); audio != nullptr && IsActiveAndEnabled()) {
        audio->PlayOneShot(oneShot, volume * volumeScale, pan);
    }
}

} // namespace engine
