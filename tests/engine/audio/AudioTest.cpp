/*
 * Tests sound from the synthesised samples up to the engine's audio system. Clips are measured
 * directly by peak, RMS, energy and length; the mixer is fed flat or ramped clips, so that an
 * expected output sample can be worked out by hand from level, volume and pan. Output is
 * interleaved: with two channels, frame f has its left sample at 2 * f and its right one just
 * after. The last test runs the audio system without a device and reads its record of plays
 * instead of samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLevels.h"
#include "engine/scene/SceneObject.h"

namespace {

using testing_support::Peak;
using testing_support::Rms;

// The sum of squared samples, which grows with both loudness and length. It is added up in double
// so that small terms are not lost against a large total.
float Energy(const engine::AudioClip& clip) {
    double sum = 0.0;
    for (float s : clip.samples) {
        sum += static_cast<double>(s) * s;
    }
    return static_cast<float>(sum);
}

// At the default rate of 100 a clip of 4 samples lasts 0.04 s. A level that stays the same makes a
// mixed sample, below the limit, a plain sum of value times gain.
engine::AudioClipRef Constant(float value, std::size_t count, int rate = 100) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "constant";
    clip->sampleRate = rate;
    clip->samples.assign(count, value);
    return clip;
}

TEST(MusicLoop, WholeBarsThatLoopWithoutASeam) {
    const engine::AudioClipRef music = engine::SynthesizeMusicLoop(44100);
    const auto& samples = music->samples;
    EXPECT_GT(music->GetLength(), 5.0f);
    EXPECT_LT(music->GetLength(), 20.0f);
    EXPECT_NEAR(Peak(samples), 0.5f, 1e-4f);
    EXPECT_GT(Rms(samples.data(), samples.size()), 0.05f) << "music all through, not a blip";
    // The step from the last sample to the first is no bigger than the steps inside the loop.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), largestStep);
    // And every part of it sounds: no second of silence.
    for (std::size_t start = 0; start + 44100 <= samples.size(); start += 44100) {
        EXPECT_GT(Rms(samples.data() + start, 44100), 0.03f) << "second " << start / 44100;
    }
}

TEST(Mixer, MusicLoopsUnderTheVoicesAndFadesInAndOut) {
    constexpr int RATE = 1000;
    engine::Mixer mixer(RATE);
    auto music = Constant(0.5f, 50, RATE);
    // The ramp climbs from 0 to 0.49 and then drops back to 0 on wrapping, so an output sample
    // shows which loop position it came from.
    std::vector<float> ramp(50);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<float>(i) / 100.0f;
    }
    std::const_pointer_cast<engine::AudioClip>(music)->samples = ramp;
    mixer.SetMusic(music, 0.5f);
    EXPECT_TRUE(mixer.IsMusicPlaying());
    EXPECT_EQ(mixer.GetVoiceCount(), 0u) << "the music is no voice: it never takes a voice's place";
    std::vector<float> out(2 * 200);
    mixer.Mix(out.data(), 200, 2);
    const auto fadeFrames = static_cast<std::size_t>(engine::Mixer::MUSIC_FADE * RATE);
    // With no fade, frame 10 would be 0.1 * 0.5 = 0.05; anything lower shows the fade at work.
    EXPECT_LT(out[2 * 10], ramp[10] * 0.5f) << "fading in";
    // After the fade, each channel plays the loop at the volume, wrapping every 50 samples.
    for (std::size_t f = fadeFrames + 1; f < 200; ++f) {
        ASSERT_NEAR(out[2 * f], ramp[f % 50] * 0.5f, 1e-5f) << f;
        ASSERT_FLOAT_EQ(out[2 * f], out[2 * f + 1]);
    }
    mixer.Play(Constant(0.2f, 10, RATE), 1.0f);
    mixer.Mix(out.data(), 1, 2);
    // The loop carries on between Mix calls: this is frame 200, and 200 % 50 is 0, where the ramp
    // is 0, so the voice's 0.2 is all that is expected.
    EXPECT_NEAR(out[0], 0.2f + ramp[200 % 50] * 0.5f, 1e-5f) << "voices add on top";

    mixer.SetMusic(nullptr, 0.0f);
    EXPECT_FALSE(mixer.IsMusicPlaying());
    mixer.Mix(out.data(), 200, 2);
    EXPECT_GT(std::abs(out[2 * 5]) + std::abs(out[2 * 15]), 0.0f) << "fading out, not cut";
    for (std::size_t f = fadeFrames + 2; f < 200; ++f) {
        ASSERT_EQ(out[2 * f], 0.0f) << f;
    }
}

TEST(ImpactClips, FourClipsOfRisingWeight) {
    const auto clips = engine::SynthesizeImpactClips();
    ASSERT_EQ(clips.size(), 4u);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const auto& clip = *clips[i];
        EXPECT_GT(clip.GetLength(), 0.1f);
        for (float s : clip.samples) {
            ASSERT_LE(std::abs(s), 1.0f);
        }
        if (i > 0) {
            EXPECT_GT(clip.GetLength(), clips[i - 1]->GetLength());
            EXPECT_GT(Energy(clip), Energy(*clips[i - 1])) << "heavier impacts carry more sound";
        }
    }
    // Synthesis has to be repeatable to the last bit, as the samples are compared exactly.
    EXPECT_EQ(engine::SynthesizeImpactClips()[2]->samples, clips[2]->samples) << "the same clips every run";
}

TEST(Mixer, VoicesAddUpClampAndEnd) {
    engine::Mixer mixer(100);
    mixer.Play(Constant(0.3f, 4), 1.0f);
    mixer.Play(Constant(0.5f, 2), 1.0f);
    float out[8] = {};
    mixer.Mix(out, 4, 2);
    // Both clips sound in frames 0 and 1, giving 0.3 + 0.5 = 0.8; index 4 is the left sample of
    // frame 2, after the two-sample clip has run out.
    EXPECT_FLOAT_EQ(out[0], 0.8f);
    EXPECT_FLOAT_EQ(out[1], 0.8f) << "the mono mix goes to both channels";
    EXPECT_FLOAT_EQ(out[4], 0.3f) << "the shorter clip has ended";
    EXPECT_EQ(mixer.GetVoiceCount(), 0u);

    mixer.Play(Constant(0.9f, 4), 1.0f);
    mixer.Play(Constant(0.9f, 4), 1.0f);
    mixer.Mix(out, 1, 1);
    EXPECT_FLOAT_EQ(out[0], engine::Mixer::LIMIT) << "the sum is limited below full scale";

    mixer.StopAll();
    for (std::size_t i = 0; i < engine::Mixer::MAX_VOICES + 5; ++i) {
        mixer.Play(Constant(0.01f, 100), 1.0f);
    }
    EXPECT_EQ(mixer.GetVoiceCount(), engine::Mixer::MAX_VOICES);
    mixer.Play(nullptr, 1.0f);
    mixer.Play(Constant(0.5f, 0), 1.0f);
    EXPECT_EQ(mixer.GetVoiceCount(), engine::Mixer::MAX_VOICES);
}

TEST(Mixer, ALoudPileStaysBelowFullScaleAndTheGainComesBack) {
    engine::Mixer mixer(1000);
    // By the gains in the pan test, each channel gets half the voices in full and half at half
    // level. If all twenty sounded unlimited, that would be 0.8 * 15 = 12. They last 100 frames,
    // which leaves 900 quiet ones for the gain to recover.
    for (int i = 0; i < 20; ++i) {
        mixer.Play(Constant(0.8f, 100, 1000), 1.0f, i % 2 == 0 ? -0.5f : 0.5f);
    }
    std::vector<float> out(2 * 1000);
    mixer.Mix(out.data(), 1000, 2);
    float peak = 0.0f;
    for (float s : out) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, engine::Mixer::LIMIT);
    EXPECT_GT(peak, 0.8f) << "limited, not silenced";
    // After the pile ends, a quiet clip plays at its own level again once the release has passed.
    mixer.Play(Constant(0.2f, 100, 1000), 1.0f);
    mixer.Mix(out.data(), 100, 2);
    EXPECT_NEAR(out[2 * 99], 0.2f, 0.01f);
}

TEST(Mixer, ThePanPlacesAVoiceBetweenTheChannels) {
    struct Case {
        float pan;
        float left;
        float right;
    };
    // The nearer channel keeps full level and the farther one drops by the size of the pan: at
    // -0.5 the right gets 0.5 * (1 - 0.5) = 0.25. A pan of 3 counts as 1.
    for (const Case c : {Case{-1.0f, 0.5f, 0.0f}, Case{-0.5f, 0.5f, 0.25f}, Case{0.0f, 0.5f, 0.5f},
                         Case{0.5f, 0.25f, 0.5f}, Case{1.0f, 0.0f, 0.5f}, Case{3.0f, 0.0f, 0.5f}}) {
        SCOPED_TRACE(c.pan);
        engine::Mixer mixer(100);
        mixer.Play(Constant(0.5f, 4), 1.0f, c.pan);
        float out[2] = {};
        mixer.Mix(out, 1, 2);
        EXPECT_FLOAT_EQ(out[0], c.left);
        EXPECT_FLOAT_EQ(out[1], c.right);
    }
    engine::Mixer mono(100);
    mono.Play(Constant(0.5f, 4), 1.0f, -1.0f);
    float one = 0.0f;
    mono.Mix(&one, 1, 1);
    EXPECT_FLOAT_EQ(one, 0.5f) << "one channel hears every voice";
}

TEST(Mixer, ClipsAtAnotherRateAreResampled) {
    engine::Mixer mixer(200);
    mixer.Play(Constant(0.5f, 10, 100), 0.5f); // 0.1 s at 100 Hz lasts 20 samples at 200 Hz
    float out[40] = {};
    mixer.Mix(out, 40, 1);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // Played without resampling, the clip would be over after 10 frames and sample 17 would be
    // zero.
    EXPECT_NE(out[17], 0.0f);
    EXPECT_EQ(out[25], 0.0f);
}

TEST(Audio, HeadlessRecordsWhatWasPlayed) {
    engine::Engine engine;
    auto& audio = engine.AddSystem(std::make_unique<engine::Audio>(engine));
    auto& object = engine.CreateObject("speaker");
    auto& source = object.AddComponent<engine::AudioSource>();
    source.volume = 0.5f;
    engine.RunFrame(1.0f / 60.0f);
    source.PlayOneShot(audio.GetImpactClips()[3]);
    // The recorded volume is the source's 0.5 times the 0.5 given here, hence 0.25 below.
    source.PlayOneShot(audio.GetImpactClips()[0], 0.5f);
    ASSERT_EQ(audio.GetPlayed().size(), 2u);
    EXPECT_EQ(audio.GetPlayed()[0].clip, "impact_crash");
    EXPECT_FLOAT_EQ(audio.GetPlayed()[0].volume, 0.5f);
    EXPECT_EQ(audio.GetPlayed()[0].frame, 1);
    EXPECT_EQ(audio.GetPlayed()[1].clip, "impact_light");
    EXPECT_FLOAT_EQ(audio.GetPlayed()[1].volume, 0.25f);
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(audio.GetMixer().GetVoiceCount(), 0u) << "nothing is mixed without a device";

    object.SetActive(false);
    source.PlayOneShot(audio.GetImpactClips()[1]);
    EXPECT_EQ(audio.GetPlayed().size(), 2u) << "an inactive source is silent";
    for (std::size_t i = 0; i < engine::Audio::MAX_RECORDED + 10; ++i) {
        // Goes to the audio system directly, because the source is inactive by now and would
        // record nothing.
        audio.PlayOneShot(audio.GetImpactClips()[1]);
    }
    EXPECT_EQ(audio.GetPlayed().size(), engine::Audio::MAX_RECORDED);
}

} // namespace
