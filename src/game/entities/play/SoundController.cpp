#include "game/entities/play/SoundController.h"

#include "engine/audio/AudioSource.h"

namespace game {

int SoundController::ClipIndex(int collapseRate) {
    if (collapseRate <= 24) {
        return 0;
    }
    if (collapseRate <= 49) {
        return 1;
    }
    if (collapseRate <= 74) {
        return 2;
    }
    if (collapseRate <= 100) {
        return 3;
    }
    return -1;
}

void SoundController::MakeSound(int collapseRate, float pan) {
    const int index = ClipIndex(collapseRate);
    if (index < 0 || audioSource == nullptr) {
        return;
    }
    if (static_cast<std::size_t>(index) >= audioClips.size()) {
        throw std::out_of_range("SoundController: no clip " + std::to_string(index) + " of " +
                                std::to_string(audioClips.size()));
    }
    audioSource->PlayOneShot(audioClips[static_cast<std::size_t>(index)], 1.0f, pan);
}

} // namespace game
