#include <array>
#include <cstddef>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynthesis.h"

namespace engine {

using synthesis::AddTone;
using synthesis::Blank;
using synthesis::Normalized;
using synthesis::NoteFrequency;

AudioClipRef SynthesizeMusicLoop(int sampleRate) {
    // Four bars at 96 beats a minute over C, A minor, F and G: a soft pad, a plucked arpeggio in
    // eighths and a round bass on the beats. Every note that rings past the end wraps to the start,
    // so the loop has no seam.
    constexpr float BEAT = 60.0f / 96.0f;
    constexpr int BARS = 4;
    auto clip = Blank("music_loop", sampleRate, BEAT * 4.0f * BARS);
    const std::size_t length = clip->samples.size();
    const float rate = static_cast<float>(sampleRate);
    constexpr std::array<std::array<int, 3>, BARS> CHORDS = {
        {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    constexpr std::array<int, BARS> ROOTS = {36, 33, 41, 43};
    constexpr std::array<int, 8> ARPEGGIO = {0, 1, 2, 1,
                                             0, 1, 2, 3}; // chord tones; 3 = the root an octave up
    auto at = [&](float seconds) { return static_cast<std::size_t>(seconds * rate) % length; };
    for (int bar = 0; bar < BARS; ++bar) {
        const float barStart = BEAT * 4.0f * static_cast<float>(bar);
        const auto& chord = CHORDS[static_cast<std::size_t>(bar)];
        for (int note : chord) {
            // The pad swells in and rings a little into the next bar.
            AddTone(clip->samples, sampleRate, at(barStart), BEAT * 4.6f, NoteFrequency(note), 0.16f, 0.7f,
                    0.25f, true, 0.1f);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const int step = ARPEGGIO[static_cast<std::size_t>(eighth)];
            const int note = (step < 3 ? chord[static_cast<std::size_t>(step)] : chord[0] + 12) + 12;
            AddTone(clip->samples, sampleRate, at(barStart + BEAT * 0.5f * static_cast<float>(eighth)),
                    BEAT * 0.9f, NoteFrequency(note), eighth == 0 ? 0.22f : 0.17f, 6.0f, 0.003f, true, 0.35f);
        }
        for (int beat = 0; beat < 4; ++beat) {
            AddTone(clip->samples, sampleRate, at(barStart + BEAT * static_cast<float>(beat)), BEAT * 0.95f,
                    NoteFrequency(ROOTS[static_cast<std::size_t>(bar)]), beat % 2 == 0 ? 0.3f : 0.2f, 4.0f,
                    0.01f, true, 0.5f);
        }
    }
    return Normalized(std::move(clip), 0.5f);
}

} // namespace engine
