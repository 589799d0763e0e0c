#pragma once
// The impact sound of a ball's contact, graded by the block's collapse: clip 0 up to 24, 1 up to
// 49, 2 up to 74, 3 up to 100, nothing above.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundController : public engine::Component {
public:
    std::vector<engine::AudioClipRef> audioClips; // at least four, lightest first
    engine::AudioSource* audioSource = nullptr;

    // `pan` places the sound from -1 (left) to 1 (right).
    void MakeSound(int collapseRate, float pan = 0.0f);
    // The clip MakeSound plays for `collapseRate`, or -1 for none.
    [[nodiscard]] static int ClipIndex(int collapseRate);
};

} // namespace game
