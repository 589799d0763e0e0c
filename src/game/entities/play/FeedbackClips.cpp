/*
 * Builds short sound clips sample by sample from tones, seeded noise and envelopes. Each recipe
 * takes a blank buffer of fixed length, adds its layers from the start of that buffer and hands it
 * to Normalized with its own peak level, so the layer amplitudes inside a recipe matter only
 * relative to each other. SynthesizeFeedbackClips runs the recipes for one sample rate, and
 * SharedFeedbackClips keeps a single set at the engine's rate.
 */
#include "game/entities/play/FeedbackClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/audio/ClipSynthesis.h"

namespace game {

namespace {

using engine::AudioClipRef;
using engine::synthesis::AddTone;
using engine::synthesis::Blank;
using engine::synthesis::Noise;
using engine::synthesis::Normalized;
using engine::synthesis::NoteFrequency;
using engine::synthesis::TAU;

AudioClipRef Click(int sampleRate) {
    auto clip = Blank("ui_click", sampleRate, 0.045f);
    // The fixed seed makes the noise, and so the clip, the same on each run.
    Noise noise(0x1234567u);
    const float rate = static_cast<float>(sampleRate);
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // A linear rise over the first 0.25 ms (t * 4000 reaches 1) avoids a jump at the start;
        // the decay then leaves exp(-5.4), about 0.5 %, at the clip's 45 ms end, so the cut is not
        // heard.
        const float envelope = std::min(1.0f, t * 4000.0f) * std::exp(-t * 120.0f);
        clip->samples[i] = (std::sin(TAU * 1750.0f * t) * 0.8f + noise.Next() * 0.2f) * envelope;
    }
    return Normalized(std::move(clip), 0.32f);
}

AudioClipRef CoinTick(int sampleRate) {
    auto clip = Blank("coin_tick", sampleRate, 0.07f);
    // Both tones start at sample 0 and span the whole clip; 3951 / 2637 is about 1.5, a fifth
    // apart, so they fuse into one bright tick.
    AddTone(clip->samples, sampleRate, 0, 0.07f, 2637.0f, 1.0f, 55.0f, 0.001f, false, 0.0f); // E7
    AddTone(clip->samples, sampleRate, 0, 0.07f, 3951.0f, 0.5f, 70.0f, 0.001f, false, 0.0f); // B7
    return Normalized(std::move(clip), 0.26f);
}

// A bright rising arpeggio that lands on a held chord.
AudioClipRef WinSting(int sampleRate) {
    auto clip = Blank("win_sting", sampleRate, 1.3f);
    constexpr std::array<int, 4> NOTES = {72, 76, 79, 84}; // C E G C
    for (std::size_t n = 0; n < NOTES.size(); ++n) {
        // Notes enter 0.09 s apart: 0, 0.09, 0.18 and 0.27 s, converted to a sample index.
        const auto start =
            static_cast<std::size_t>(0.09f * static_cast<float>(n) * static_cast<float>(sampleRate));
        // Each note is shortened by its own delay so that they end together at the clip's end: the
        // last starts at 0.27 s and lasts 1.03 s, which makes 1.3 s. That overlap is the held
        // chord.
        const float seconds = 1.3f - 0.09f * static_cast<float>(n);
        AddTone(clip->samples, sampleRate, start, seconds, NoteFrequency(NOTES[n]), 1.0f, 3.2f);
    }
    return Normalized(std::move(clip), 0.5f);
}

// Three falling notes, each bending down as it fades: the classic "not this time".
AudioClipRef FailSting(int sampleRate) {
    auto clip = Blank("fail_sting", sampleRate, 1.1f);
    constexpr std::array<int, 3> NOTES = {67, 63, 60}; // G Eb C
    const float rate = static_cast<float>(sampleRate);
    for (std::size_t n = 0; n < NOTES.size(); ++n) {
        // Notes start at 0, 0.22 and 0.44 s. The first two last 0.3 s and so overlap the next by
        // 0.08 s; the last ends at 1.06 s, inside the 1.1 s buffer.
        const auto start = static_cast<std::size_t>(0.22f * static_cast<float>(n) * rate);
        const float seconds = n + 1 < NOTES.size() ? 0.3f : 0.62f;
        const float base = NoteFrequency(NOTES[n]);
        float phase = 0.0f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(seconds * rate); ++i) {
            const std::size_t index = start + i;
            // Guards the buffer's end if the note times or lengths are changed without the clip's
            // length.
            if (index >= clip->samples.size()) {
                break;
            }
            const float t = static_cast<float>(i) / rate;
            // Only the last note bends: its factor slides from 1 to 0.94 over half a second and
            // then stays there.
            const float bend = n + 1 < NOTES.size() ? 1.0f : 1.0f - 0.06f * std::min(1.0f, t / 0.5f);
            // The phase is summed step by step because the frequency changes; computing it as
            // frequency times t would make the bend also shift all the cycles already played.
            phase += TAU * base * bend / rate;
            // A soft triangle: warmer than a sine, duller than a square.
            const float triangle = 2.0f / std::numbers::pi_v<float> * std::asin(std::sin(phase));
            // Three factors: a 10 ms rise, the decay, and a 30 ms release that reaches zero at the
            // note's end, so that a note stopping under the next one does not click.
            const float envelope =
                std::min(1.0f, t / 0.01f) * std::exp(-3.0f * t) * std::min(1.0f, (seconds - t) / 0.03f);
            // Added rather than assigned, because neighbouring notes overlap.
            clip->samples[index] += triangle * envelope;
        }
    }
    return Normalized(std::move(clip), 0.45f);
}

// The multiplier's pointer stopping: a wooden thunk under a short high ding.
AudioClipRef MultiplierStop(int sampleRate) {
    auto clip = Blank("multiplier_stop", sampleRate, 0.45f);
    const float rate = static_cast<float>(sampleRate);
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // The frequency term starts at 180 and settles toward 108 (0.6 of it) within about a tenth
        // of a second, which gives the knock its drop.
        const float frequency = 180.0f * (0.6f + 0.4f * std::exp(-t * 30.0f));
        clip->samples[i] = std::sin(TAU * frequency * t) * std::min(1.0f, t * 2000.0f) * std::exp(-t * 25.0f);
    }
    // The ding enters 10 ms after the thunk and ends at 0.44 s, just inside the clip. It must come
    // after the loop above, which assigns the samples and would erase it.
    AddTone(clip->samples, sampleRate, static_cast<std::size_t>(0.01f * rate), 0.43f, NoteFrequency(88), 0.7f,
            9.0f, 0.002f); // E7
    return Normalized(std::move(clip), 0.5f);
}

// Small stones settling: a few tiny, bright knocks close together. Each variant has its own
// spacing so that repeats do not sound like a loop.
AudioClipRef Rattle(int sampleRate, int variant) {
    static constexpr std::array<const char*, 3> NAMES = {"debris_rattle_0", "debris_rattle_1",
                                                         "debris_rattle_2"};
    // The variant indexes NAMES unchecked, so it must be 0, 1 or 2.
    auto clip = Blank(NAMES[static_cast<std::size_t>(variant)], sampleRate, 0.26f);
    // Each variant gets its own fixed seed, hence its own knock times and pitches, repeated
    // exactly on each run.
    Noise noise(0x9E3779B9u + static_cast<std::uint32_t>(variant) * 7919u);
    const float rate = static_cast<float>(sampleRate);
    // 5, 7 or 9 knocks for variants 0, 1 and 2.
    const int knocks = 5 + variant * 2;
    for (int k = 0; k < knocks; ++k) {
        // Noise from -1 to 1 is mapped to 0 to 1, so knocks start within the first 0.2 s and, at
        // 30 ms each, finish before the clip's 0.26 s. Time, pitch, level and the grain below all
        // draw from one generator: reordering the draws changes the sound.
        const float at = (0.5f + 0.5f * noise.Next()) * 0.2f;
        const float pitch = 1800.0f + 1400.0f * (0.5f + 0.5f * noise.Next());
        const float level = 0.4f + 0.6f * (0.5f + 0.5f * noise.Next());
        const auto start = static_cast<std::size_t>(at * rate);
        float lowpass = 0.0f;
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.03f * rate); ++i) {
            const std::size_t index = start + i;
            if (index >= clip->samples.size()) {
                break;
            }
            const float t = static_cast<float>(i) / rate;
            // A one-pole low-pass: each sample moves halfway to the new noise value, which dulls
            // the hiss.
            lowpass += (noise.Next() - lowpass) * 0.5f;
            const float envelope = std::min(1.0f, t * 6000.0f) * std::exp(-t * 160.0f);
            clip->samples[index] += (std::sin(TAU * pitch * t) * 0.6f + lowpass * 0.8f) * envelope * level;
        }
    }
    return Normalized(std::move(clip), 0.3f);
}

} // namespace

FeedbackClips SynthesizeFeedbackClips(int sampleRate) {
    FeedbackClips clips;
    clips.click = Click(sampleRate);
    clips.coinTick = CoinTick(sampleRate);
    clips.winSting = WinSting(sampleRate);
    clips.failSting = FailSting(sampleRate);
    clips.multiplierStop = MultiplierStop(sampleRate);
    // Pushed in order, so that an index into rattles equals the variant number.
    for (int variant = 0; variant < 3; ++variant) {
        clips.rattles.push_back(Rattle(sampleRate, variant));
    }
    return clips;
}

const FeedbackClips& SharedFeedbackClips() {
    // A function-local static: built on the first call, with concurrent first calls waiting for
    // it, and the returned reference stays valid until the program exits.
    static const FeedbackClips clips = SynthesizeFeedbackClips(engine::Audio::SAMPLE_RATE);
    return clips;
}

} // namespace game
