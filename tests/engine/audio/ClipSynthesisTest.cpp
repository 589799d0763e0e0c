/*
 * Checks sound clips built in memory: mixing a tone into a sample buffer, scaling a clip to a
 * chosen peak, and repeatable noise. Each test fills or creates its own samples, calls the
 * synthesis functions and reads the samples back, so no sound device is involved. Peak from
 * SoundLevels.h measures the scaled clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/ClipSynthesis.h"
#include "engine/audio/SoundLevels.h"

namespace {

namespace synthesis = engine::synthesis;

TEST(ClipSynthesis, ATonePastTheEndWrapsOnlyWhenAskedAndAnEmptyClipTakesNone) {
    struct Case {
        std::string name;
        std::size_t length;
        bool wrap;
        bool headTouched; // the first tenth of the clip
    };
    const std::vector<Case> cases = {
        {"stops at the end", 1000, false, false},
        {"wraps to the start", 1000, true, true},
        {"empty, not wrapped", 0, false, false},
        {"empty, wrapped", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> samples(c.length, 0.0f);
        // 0.02 s at 10 kHz is 200 samples, started 50 before the end.
        const std::size_t start = c.length > 50 ? c.length - 50 : 0;
        // With 1000 samples the start is 950, so 50 of the 200 samples fit and the other 150 land
        // on 0 to 149 when wrapped, covering the whole head of 100. An empty clip starts at 0,
        // because 0 - 50 would wrap round in an unsigned type.
        synthesis::AddTone(samples, 10000, start, 0.02f, 440.0f, 1.0f, 0.0f, 0.001f, c.wrap, 0.0f);
        ASSERT_EQ(samples.size(), c.length);
        if (c.length == 0) {
            continue;
        }
        float head = 0.0f;
        for (std::size_t i = 0; i < c.length / 10; ++i) {
            head = std::max(head, std::abs(samples[i]));
        }
        // The buffer began as exact zeros, so a single stray sample in the head is enough to show
        // up here.
        EXPECT_EQ(head > 0.0f, c.headTouched);
        float tail = 0.0f;
        for (std::size_t i = start; i < c.length; ++i) {
            tail = std::max(tail, std::abs(samples[i]));
        }
        EXPECT_GT(tail, 0.3f) << "the tone sounds where it starts";
        EXPECT_LE(tail, 1.0f + 1e-6f);
    }
}

TEST(ClipSynthesis, NormalizedSetsTheLoudestSampleAndLeavesSilenceAlone) {
    // 0.01 s at 1000 samples a second gives the 10 samples.
    auto clip = synthesis::Blank("test", 1000, 0.01f);
    ASSERT_EQ(clip->samples.size(), 10u);
    EXPECT_EQ(clip->name, "test");
    EXPECT_EQ(clip->sampleRate, 1000);
    clip->samples[2] = 0.1f;
    clip->samples[7] = -0.4f; // the loudest is negative
    // The gain is 0.5 / 0.4 = 1.25, taken from the magnitude of the peak, so 0.1 becomes 0.125 and
    // -0.4 keeps its sign as -0.5.
    const auto loud = synthesis::Normalized(clip, 0.5f);
    EXPECT_FLOAT_EQ(loud->samples[7], -0.5f);
    EXPECT_FLOAT_EQ(loud->samples[2], 0.125f);
    EXPECT_FLOAT_EQ(testing_support::Peak(loud->samples), 0.5f);

    const auto silent = synthesis::Normalized(synthesis::Blank("quiet", 1000, 0.01f), 0.5f);
    for (float s : silent->samples) {
        ASSERT_EQ(s, 0.0f) << "no division by a silent peak";
    }
}

TEST(ClipSynthesis, NoiseRepeatsForItsSeedAndStaysInRange) {
    synthesis::Noise a(0x1234567u);
    synthesis::Noise b(0x1234567u);
    synthesis::Noise other(0x7654321u);
    int differs = 0;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        // The other generator is advanced once per pass, staying in step with the first two. Up to
        // 9 chance matches in 1000 are allowed.
        differs += x != other.Next() ? 1 : 0;
    }
    EXPECT_GT(differs, 990);
    EXPECT_FLOAT_EQ(synthesis::NoteFrequency(69), 440.0f);
    // Note 81 is twelve semitones above 69, one octave, which doubles the frequency.
    EXPECT_NEAR(synthesis::NoteFrequency(81), 880.0f, 1e-3f);
}

} // namespace
