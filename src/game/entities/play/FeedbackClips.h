#pragma once
// The sounds of the game's moments besides the impacts, made in code at start-up. Each clip's
// loudest sample is planned (0.26 to 0.5) so that a busy moment stays within the mixer's limit with
// little ducking. Deterministic: the same samples on every run.

#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

struct FeedbackClips {
    engine::AudioClipRef click;                // a button
    engine::AudioClipRef coinTick;             // one step of a counting coin label
    engine::AudioClipRef winSting;             // a won level
    engine::AudioClipRef failSting;            // a failed level
    engine::AudioClipRef multiplierStop;       // the coin multiplier's pointer stopping
    std::vector<engine::AudioClipRef> rattles; // freed pieces landing: three variants
};

[[nodiscard]] FeedbackClips SynthesizeFeedbackClips(int sampleRate = 44100);

// The clips at the engine's mixing rate, made once a process on first use and shared: clips are
// immutable, and tests start hundreds of games.
[[nodiscard]] const FeedbackClips& SharedFeedbackClips();

} // namespace game
