/*
 * Presses the settings popup's switches and follows each press to the preference, the stored JSON,
 * the label and the real effect on sound, music or haptics. Effects are read from the lists of
 * played clips and haptics that the engine's systems keep, so a test clears a list before it
 * counts. OpenSettings starts the views and opens the popup; whatever must hold from the start of
 * the run, such as a settings file or LANG, has to be in place before that call.
 */
#include "game/views/popups/SettingsPopupView.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/storage/SettingsStore.h"
#include "game/project/IVibrationManager.h"
#include "game/project/Project.h"
#include "game/save/IPreferencesManager.h"
#include "game/views/ViewsFixture.h"

namespace viewstest {
namespace {

constexpr int CLOSE_FRAMES = 20; // the background's fade, and a frame to destroy

// Builds the whole expected string, tags included, so a change in the markup fails the tests as
// well as a change in the words. The name is aligned left and the state right, with a newline
// between.
std::string Label(const std::string& name, const std::string& state) {
    return "<align=left><line-height=0>" + name + "\n<align=right><line-height=0>" + state;
}

class SettingsPopupViewTest : public ViewsFixture {
protected:
    // Kept out of SetUp so that a test can prepare the file or the environment first. A failed
    // assertion here returns from this helper, not from the test.
    void OpenSettings() {
        StartViews();
        Press("SettingsButton");
        Frames(1);
        ASSERT_NE(sceneRoot->GetPopupController().GetActivePopupView(), nullptr);
    }
    game::IPreferencesManager& Preferences() {
        return engine.GetProjectContainer().Resolve<game::IPreferencesManager>();
    }
    // The raw JSON from the store, not the values held by the preferences object. The tests search
    // it for pieces such as "Sound":false, so spacing in the written text matters.
    std::string Stored() {
        return engine.GetProjectContainer().Resolve<engine::SettingsStore>().GetString("PreferencesData");
    }
    // A clip played the way the game's sounds are; whether it was heard.
    bool ClipIsHeard() {
        auto& audio = *engine.GetSystem<engine::Audio>();
        // Clearing first makes the answer concern this one clip, and it also drops whatever was
        // recorded before the call.
        audio.ClearPlayed();
        audio.PlayOneShot(audio.GetImpactClips().front());
        return !audio.GetPlayed().empty();
    }
    // Presets in the order played since the last ClearPlayed; reading them clears nothing, so
    // counts add up across calls.
    std::vector<engine::HapticPreset> HapticsPlayed() {
        std::vector<engine::HapticPreset> played;
        for (const auto& haptic : engine.GetSystem<engine::Haptics>()->GetPlayed()) {
            played.push_back(haptic.preset);
        }
        return played;
    }
};

TEST_F(SettingsPopupViewTest, TheHomeGearOpensThePopupWithEverySwitchOn) {
    OpenSettings();
    EXPECT_EQ(TextOf("SoundButtonText"), Label("Sound", "On"));
    EXPECT_EQ(TextOf("MusicButtonText"), Label("Music", "On"));
    EXPECT_EQ(TextOf("VibrationButtonText"), Label("Vibration", "On"));
}

TEST_F(SettingsPopupViewTest, SoundOffIsStoredAndSilencesEveryClip) {
    OpenSettings();
    // Heard before the switch is touched, so the silence further down can be put down to the
    // press.
    EXPECT_TRUE(ClipIsHeard());
    Press("SoundButton");
    EXPECT_FALSE(Preferences().GetSound());
    EXPECT_NE(Stored().find("\"Sound\":false"), std::string::npos) << Stored();
    EXPECT_EQ(TextOf("SoundButtonText"), Label("Sound", "Off"));
    EXPECT_FALSE(ClipIsHeard());
    Press("SoundButton");
    EXPECT_TRUE(Preferences().GetSound());
    EXPECT_TRUE(ClipIsHeard());
}

TEST_F(SettingsPopupViewTest, VibrationOffStopsEveryHapticAndOnPlaysOneLightImpact) {
    OpenSettings();
    auto& vibration = engine.GetProjectContainer().Resolve<game::IVibrationManager>();
    // Whatever opening the popup may have played is dropped, so the counts below start at zero.
    engine.GetSystem<engine::Haptics>()->ClearPlayed();
    Press("VibrationButton");
    EXPECT_FALSE(Preferences().GetVibration());
    EXPECT_NE(Stored().find("\"Vibration\":false"), std::string::npos) << Stored();
    EXPECT_EQ(TextOf("VibrationButtonText"), Label("Vibration", "Off"));
    // Two routes are tried with the switch off, the game's manager and the engine's system
    // directly, and neither may leave an entry.
    vibration.Haptic(engine::HapticPreset::HeavyImpact);
    engine.GetSystem<engine::Haptics>()->Play(engine::HapticPreset::Success);
    EXPECT_TRUE(HapticsPlayed().empty());
    Press("VibrationButton");
    // Comparing the whole list shows that switching on plays exactly one preset and that the two
    // refused above were dropped, not held back for later.
    EXPECT_EQ(HapticsPlayed(), std::vector<engine::HapticPreset>{engine::HapticPreset::LightImpact});
    vibration.Haptic(engine::HapticPreset::HeavyImpact);
    // One from the switch and one from the call above.
    EXPECT_EQ(HapticsPlayed().size(), 2u);
}

TEST_F(SettingsPopupViewTest, MusicPlaysUntilSwitchedOffAndStaysOffAfterARestart) {
    OpenSettings();
    engine::Mixer& mixer = engine.GetSystem<engine::Audio>()->GetMixer();
    EXPECT_TRUE(mixer.IsMusicPlaying()) << "music from the start of a first run";
    Press("MusicButton");
    EXPECT_FALSE(Preferences().GetMusic());
    EXPECT_NE(Stored().find("\"Music\":false"), std::string::npos) << Stored();
    EXPECT_EQ(TextOf("MusicButtonText"), Label("Music", "Off"));
    EXPECT_FALSE(mixer.IsMusicPlaying());
    EXPECT_TRUE(ClipIsHeard()); // music has no say over the sounds
    {
        // The next run reads the switch from the file and starts without music.
        engine::Engine restarted(Options(dir));
        // A second engine over the same folder stands for the next run. It lives in its own block,
        // so it is gone before the first engine is used again.
        engine::AddPlatformSystems(restarted);
        game::SetUpProject(restarted, {});
        EXPECT_FALSE(restarted.GetSystem<engine::Audio>()->GetMixer().IsMusicPlaying());
    }
    Press("MusicButton");
    EXPECT_TRUE(Preferences().GetMusic());
    EXPECT_TRUE(mixer.IsMusicPlaying());
    // ClipIsHeard has already left a clip in this list, so being non-empty proves little; it
    // guards back(), whose name shows that the music was started last.
    ASSERT_FALSE(engine.GetSystem<engine::Audio>()->GetPlayed().empty());
    EXPECT_EQ(engine.GetSystem<engine::Audio>()->GetPlayed().back().clip, "music_loop");
}

TEST_F(SettingsPopupViewTest, CloseHidesThePopupAndReopeningRewritesTheLabels) {
    OpenSettings();
    Press("SoundButton");
    Press("SettingsCloseButton");
    Frames(CLOSE_FRAMES);
    EXPECT_EQ(sceneRoot->GetPopupController().GetActivePopupView(), nullptr);
    EXPECT_EQ(engine.GetActiveScene()->Find("SoundButtonText"), nullptr);
    // Set past the popup while it is closed. The label last read "Off", so "On" after reopening
    // means that it was written again from the preference.
    Preferences().SetSound(true); // changed elsewhere meanwhile
    Press("SettingsButton");
    Frames(1);
    EXPECT_EQ(TextOf("SoundButtonText"), Label("Sound", "On"));
}

TEST_F(SettingsPopupViewTest, StoredSwitchesActFromTheStartOfTheRun) {
    {
        // The store is saved and its block closed before StartViews, so the run finds the file
        // ready. The popup is never opened here: the switches must act without it.
        engine::SettingsStore store(engine::SettingsStore::PathIn(dir.Path()));
        store.SetString("PreferencesData", R"({"Music":true,"Sound":false,"Vibration":false})");
        store.Save();
    }
    StartViews();
    EXPECT_FALSE(ClipIsHeard());
    engine.GetProjectContainer().Resolve<game::IVibrationManager>().Haptic(engine::HapticPreset::Selection);
    EXPECT_TRUE(HapticsPlayed().empty());
}

// The labels follow LANG; a language without a table shows English.
TEST_F(SettingsPopupViewTest, LabelsAreInThePlayersLanguage) {
    const char* previous = std::getenv("LANG");
    // The value is copied because setenv may make the pointer from getenv invalid. Afterwards the
    // pointer is only compared with null, to tell an unset variable from an empty one.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("LANG", "tr_TR.UTF-8", 1);
    OpenSettings();
    // Put back before the expectations, so a failing one cannot leave the Turkish setting to later
    // tests.
    if (previous != nullptr) {
        ::setenv("LANG", saved.c_str(), 1);
    } else {
        ::unsetenv("LANG");
    }
    EXPECT_EQ(TextOf("SoundButtonText"), Label("Ses", "Açık"));
    // LANG is already restored at this press, so the new label has to come from the language taken
    // up while the popup was being opened.
    Press("VibrationButton");
    EXPECT_EQ(TextOf("VibrationButtonText"), Label("Titreşim", "Kapalı"));
    EXPECT_EQ(TextOf("SettingsTitle"), "Ayarlar");
}

} // namespace
} // namespace viewstest
