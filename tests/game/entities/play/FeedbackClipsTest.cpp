/*
 * Checks the synthesized feedback sounds one by one and then as part of a crowded mix. The first
 * test looks at the samples of every clip: length, peak, a quiet end, distinct names and
 * repeatable synthesis. The second plays the shared clips together with impacts and music through
 * the mixer, collects two seconds of stereo output, and holds its peak and loudness against the
 * limit. It then mixes on without new effects to hear the music alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLevels.h"
#include "game/entities/play/FeedbackClips.h"

namespace {

using testing_support::Peak;
using testing_support::Rms;

TEST(FeedbackClips, EveryMomentHasAClipAtItsPlannedLevel) {
    const game::FeedbackClips clips = game::SynthesizeFeedbackClips();
    // The five single clips and the three rattles go into one list, so all eight meet the same
    // limits.
    std::vector<engine::AudioClipRef> all = {clips.click, clips.coinTick, clips.winSting, clips.failSting,
                                             clips.multiplierStop};
    ASSERT_EQ(clips.rattles.size(), 3u);
    all.insert(all.end(), clips.rattles.begin(), clips.rattles.end());
    std::vector<std::string> names;
    for (const auto& clip : all) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name);
        EXPECT_GT(clip->GetLength(), 0.02f);
        EXPECT_LT(clip->GetLength(), 1.5f) << "a moment's sound, not a track";
        EXPECT_GE(Peak(clip->samples), 0.25f);
        // The small addition forgives float rounding on a clip scaled to a peak of exactly one
        // half.
        EXPECT_LE(Peak(clip->samples), 0.5f + 1e-6f);
        EXPECT_LT(std::abs(clip->samples.back()), 0.01f) << "ends without a click";
        names.push_back(clip->name);
    }
    // std::unique only finds equal neighbours, so the names must be sorted first for a repeated
    // one to show.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "every clip its own name";
    EXPECT_NE(clips.rattles[0]->samples, clips.rattles[1]->samples);
    // A second synthesis has to give identical samples, so any noise in a clip must come from a
    // repeatable source.
    EXPECT_EQ(game::SynthesizeFeedbackClips().winSting->samples, clips.winSting->samples);
}

// The loudest moment of a level: a heavy contact on a crash, a heap of pieces landing, the win
// sting, a button and the coin count, over the music.
TEST(Mixer, ABusyMomentStaysAtOrBelowTheLimitAndIsHeard) {
    engine::Engine engine;
    auto& audio = engine.AddSystem(std::make_unique<engine::Audio>(engine));
    engine::Mixer& mixer = audio.GetMixer();
    mixer.SetMusic(audio.GetMusicLoop(), 0.3f);
    const game::FeedbackClips& clips = game::SharedFeedbackClips();
    const int rate = mixer.GetSampleRate();
    std::vector<float> out;
    // One twentieth of a second of interleaved stereo: two floats per frame, so a rate of 48000
    // would need 4800.
    std::vector<float> block(2 * static_cast<std::size_t>(rate / 20));
    for (int step = 0; step < 40; ++step) { // 2 seconds in twentieths
        if (step < 4) {
            mixer.Play(audio.GetImpactClips()[3], 1.0f, step % 2 == 0 ? -0.6f : 0.6f);
            mixer.Play(audio.GetImpactClips()[2], 1.0f, 0.0f);
        }
        if (step % 3 == 0 && step < 20) {
            mixer.Play(clips.rattles[static_cast<std::size_t>(step % 3)], 1.0f, 0.3f);
        }
        if (step == 5) {
            mixer.Play(clips.winSting, 1.0f);
            mixer.Play(clips.click, 1.0f);
        }
        // A new tick every twentieth of a second from step 5 on, laid over the win sting and the
        // click.
        if (step >= 5) {
            mixer.Play(clips.coinTick, 1.0f);
        }
        // Mix counts frames, not floats, so the buffer's size is halved for the two channels.
        mixer.Mix(block.data(), block.size() / 2, 2);
        out.insert(out.end(), block.begin(), block.end());
    }
    EXPECT_LE(Peak(out), engine::Mixer::LIMIT);
    // A lower bound as well, since a mixer that put out silence would pass the limit.
    EXPECT_GT(Peak(out), 0.6f);
    EXPECT_GT(Rms(out.data(), out.size()), 0.08f) << "limited, not silenced";
    // The music goes on under it all once the effects have died away.
    std::vector<float> after(2 * static_cast<std::size_t>(rate));
    // The same buffer is filled twice: the first second lets the effects ring out, and only the
    // second one is measured.
    mixer.Mix(after.data(), after.size() / 2, 2);
    mixer.Mix(after.data(), after.size() / 2, 2);
    EXPECT_GT(Rms(after.data(), after.size()), 0.02f);
    // The music plays at 0.3, so with samples peaking at no more than 0.5 the output stays within
    // 0.15.
    EXPECT_LE(Peak(after), 0.3f * 0.5f + 1e-4f) << "the music alone stays quiet";
}

} // namespace
