/*
 * Tests scripted presses, taps and keys at three levels: parsing their text, playing them into an
 * engine inside the test, and handing them to the built program as options. The fixture's scene
 * has one visible button, and its listeners record clicks, touches and keys while Run alternates
 * BeforeFrame with RunFrame; the tests then compare those records, or the error that stopped the
 * run. The last tests start the program through a shell and judge it by its exit code, its printed
 * text and the settings it stored. Script frames count from 1, so the action for frame n is
 * handled when n - 1 frames have run.
 */
#include "app/UiAutomation.h"

#include <fstream>

#include <gtest/gtest.h>

#include "KeptSubscriptions.h"
#include "engine/Engine.h"
#include "engine/platform/PlatformSystems.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

TEST(UiAutomationParse, ValuesAndTheirErrors) {
    app::PressAction press;
    std::string error;
    ASSERT_TRUE(app::ParsePress("Settings@Button@12", press, error)) << error;
    EXPECT_EQ(press.name, "Settings@Button"); // the frame follows the last '@'
    EXPECT_EQ(press.frame, 12);

    app::TapAction tap;
    ASSERT_TRUE(app::ParseTap("270,480.5@3", tap, error)) << error;
    EXPECT_EQ(tap.x, 270.0f);
    EXPECT_EQ(tap.y, 480.5f);
    EXPECT_EQ(tap.frame, 3);

    app::KeyAction key;
    // Names are accepted in lower case too ("d", "return"), and one key can have two spellings:
    // both "`" and "Backquote" give the same key.
    const std::pair<const char*, engine::Key> keys[] = {{"F1@1", engine::Key::F1},
                                                        {"d@2", engine::Key::D},
                                                        {"Escape@3", engine::Key::Escape},
                                                        {"return@4", engine::Key::Enter},
                                                        {"7@5", engine::Key::Num7},
                                                        {"`@6", engine::Key::Backquote},
                                                        {"Backquote@7", engine::Key::Backquote}};
    for (const auto& [text, expected] : keys) {
        ASSERT_TRUE(app::ParseKey(text, key, error)) << text << ": " << error;
        EXPECT_EQ(key.key, expected) << text;
    }

    struct Bad {
        const char* option;
        const char* value;
        const char* error;
    };
    // Most values break the form, and the message then quotes the whole value. "Hyper@4" has the
    // right form, so its message names only the unknown key. A negative coordinate is refused at
    // parsing, but the upper bounds need the screen size, which the parser is not given, so they
    // are checked when the tap's frame comes.
    const Bad bad[] = {
        {"press", "Button", "option --press needs NAME@FRAME (FRAME from 1), not \"Button\""},
        {"press", "@5", "option --press needs NAME@FRAME (FRAME from 1), not \"@5\""},
        {"press", "Button@0", "option --press needs NAME@FRAME (FRAME from 1), not \"Button@0\""},
        {"press", "Button@x", "option --press needs NAME@FRAME (FRAME from 1), not \"Button@x\""},
        {"tap", "10@5",
         "option --tap needs X,Y@FRAME (pixels from the top-left, FRAME from 1), not \"10@5\""},
        {"tap", "-1,5@5",
         "option --tap needs X,Y@FRAME (pixels from the top-left, FRAME from 1), not \"-1,5@5\""},
        {"tap", "1,2", "option --tap needs X,Y@FRAME (pixels from the top-left, FRAME from 1), not \"1,2\""},
        {"key", "Hyper@4", "option --key: no key named \"Hyper\" (SDL key names: F1, D, Escape, Space, ...)"},
        {"key", "F1@", "option --key needs KEY@FRAME (FRAME from 1), not \"F1@\""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.value);
        // Fresh for each row, so a message left by the row before cannot satisfy the comparison.
        std::string message;
        // Whatever is neither "press" nor "tap" goes to ParseKey, so a row for another option
        // needs a branch of its own here.
        const bool ok = std::string(b.option) == "press" ? app::ParsePress(b.value, press, message)
                        : std::string(b.option) == "tap" ? app::ParseTap(b.value, tap, message)
                                                         : app::ParseKey(b.value, key, message);
        EXPECT_FALSE(ok);
        EXPECT_EQ(message, b.error);
    }
}

// A headless engine with one scene holding a button "Play" in the middle of the screen.
class UiAutomationTest : public ::testing::Test {
protected:
    // The systems come first because the input system is fetched and dereferenced below. Both
    // input listeners are in place before the scene is loaded, so they miss nothing from the first
    // frame on.
    UiAutomationTest() {
        engine::AddPlatformSystems(engine);
        engine.RegisterScene("S", [this](engine::Scene& scene, engine::Container&) {
            auto& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            auto& play = scene.CreateObject("Play", &canvas.GetTransform());
            play.AddComponent<engine::RectTransform>().SetPinned({0.5f, 0.5f}, {0.0f, 0.0f},
                                                                 {100.0f, 100.0f});
            play.AddComponent<engine::Image>();
            kept.Keep(play.AddComponent<engine::Button>().onClick.Subscribe(
                [this] { clickedAt.push_back(Frame()); }));
            // Exists under its name but is inactive, so pressing it must give the "is not shown"
            // error and not the "no button named" one.
            auto& hidden = scene.CreateObject("Hidden", &canvas.GetTransform());
            hidden.AddComponent<engine::Button>();
            hidden.SetActive(false);
        });
        auto& input = *engine.GetSystem<engine::Input>();
        kept.Keep(input.fingerDown.Subscribe(
            [this](const engine::Finger& f) { gameTaps.push_back(f.screenPosition); }));
        kept.Keep(input.keyPressed.Subscribe([this](engine::Key k) { keys.emplace_back(k, Frame()); }));
        engine.LoadScene("S");
    }

    // The count goes up inside RunFrame: a listener called from BeforeFrame for frame n still sees
    // n - 1, while one called during that frame sees n.
    long Frame() { return engine.GetTime().frameCount; }

    // Runs `frames` frames; the error of the first failing frame, or empty.
    std::string Run(app::UiAutomation& automation, int frames) {
        // A failing BeforeFrame returns before RunFrame, so the frame with the error is not run
        // and the count stays one below it. The engine keeps its count between calls, so a second
        // Run in the same test goes on from where the first stopped.
        for (int i = 0; i < frames; ++i) {
            std::string error;
            if (!automation.BeforeFrame(engine, error)) {
                return error;
            }
            engine.RunFrame(1.0f / 60.0f);
        }
        return {};
    }

    engine::Engine engine;
    std::vector<long> clickedAt;
    std::vector<glm::vec2> gameTaps;
    std::vector<std::pair<engine::Key, long>> keys;
    // Declared last and so destroyed first, while the engine and the vectors that the listeners
    // write to still exist.
    testing_support::KeptSubscriptions kept;
};

TEST_F(UiAutomationTest, PressingANamedButtonReachesItsClickListenerAtThatFrame) {
    // The three lists are the presses, the taps and the keys, in that order. A press by name goes
    // to the button without a touch, which is why gameTaps must stay empty.
    app::UiAutomation automation({{{"Play", 3}, {"Play", 5}}, {}, {}});
    EXPECT_EQ(Run(automation, 6), "");
    EXPECT_EQ(clickedAt, (std::vector<long>{2, 4})); // just before frames 3 and 5 run
    EXPECT_TRUE(gameTaps.empty());
}

TEST_F(UiAutomationTest, UnknownOrHiddenButtonStopsAtItsFrameWithOneLine) {
    // The three scripts share one engine, so their frames must rise. The first stops with 3 frames
    // run; the second runs frame 4 and stops at 5; the third runs frame 5 and stops at 6.
    app::UiAutomation unknown({{{"Nope", 4}}, {}, {}});
    EXPECT_EQ(Run(unknown, 10), "--press: no button named \"Nope\" at frame 4");
    EXPECT_EQ(Frame(), 3);
    app::UiAutomation hidden({{{"Hidden", 5}}, {}, {}});
    EXPECT_EQ(Run(hidden, 10), "--press: the button \"Hidden\" is not shown at frame 5");
    app::UiAutomation notAButton({{{"Canvas", 6}}, {}, {}});
    EXPECT_EQ(Run(notAButton, 10), "--press: no button named \"Canvas\" at frame 6");
}

TEST_F(UiAutomationTest, TapsReachTheGameOrTheButtonTheyLandOn) {
    // 540 x 960 headless screen: (10, 100) from the top-left is (10, 860) from the bottom-left.
    app::UiAutomation automation({{}, {{10.0f, 100.0f, 2}, {270.0f, 480.0f, 5}}, {}});
    // The button is 100 x 100 around the centre (270, 480), so it covers x 220 to 320 and y 430 to
    // 530. The first tap misses it and the second hits it.
    EXPECT_EQ(Run(automation, 8), "");
    // Only the first tap may arrive here: a touch that lands on a button must not reach the game's
    // fingerDown listener as well.
    ASSERT_EQ(gameTaps.size(), 1u);
    EXPECT_EQ(gameTaps[0], glm::vec2(10.0f, 860.0f));
    EXPECT_EQ(clickedAt.size(), 1u); // the centre tap pressed and released the button
}

TEST_F(UiAutomationTest, TapOutsideTheScreenIsAnError) {
    // The right edge is exclusive: on a screen 540 wide, x = 540 is already one past the last
    // column.
    app::UiAutomation automation({{}, {{540.0f, 10.0f, 2}}, {}});
    EXPECT_EQ(Run(automation, 3), "--tap: the point 540,10 is outside the 540x960 screen at frame 2");
}

TEST_F(UiAutomationTest, KeysArePressedAtTheirFrame) {
    app::UiAutomation automation({{}, {}, {{engine::Key::F1, 2}, {engine::Key::Escape, 4}}});
    EXPECT_EQ(Run(automation, 5), "");
    // The frames are 2 and 4 themselves, not one less as for presses by name: the key listeners
    // run inside RunFrame, after the count has gone up.
    const std::vector<std::pair<engine::Key, long>> expected = {{engine::Key::F1, 2},
                                                                {engine::Key::Escape, 4}};
    EXPECT_EQ(keys, expected);
}

} // namespace

// -- through the command line and the program

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "TestPaths.h"
#include "app/CommandLine.h"
#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"

namespace {

TEST(UiAutomationCommandLine, OptionsAreRepeatableAndKeptInOrder) {
    // Mixes the two spellings, "--option value" and "--option=value". A@3 stands before B@2 on
    // purpose: the lists keep the order of the command line and are not sorted by frame.
    const auto parsed = app::ParseCommandLine({"--press", "A@3", "--tap=10,20@4", "--press", "B@2", "--key",
                                               "F1@5", "--key=Escape@6", "--remote-config", "rc.json"});
    ASSERT_EQ(parsed.error, "");
    const auto& script = parsed.options.automation;
    ASSERT_EQ(script.presses.size(), 2u);
    EXPECT_EQ(script.presses[0].name, "A");
    EXPECT_EQ(script.presses[1].frame, 2);
    ASSERT_EQ(script.taps.size(), 1u);
    EXPECT_EQ(script.taps[0].y, 20.0f);
    ASSERT_EQ(script.keys.size(), 2u);
    EXPECT_EQ(script.keys[1].key, engine::Key::Escape);
    EXPECT_EQ(parsed.options.remoteConfig, "rc.json");
    EXPECT_NE(app::HelpText().find("--press NAME@FRAME"), std::string::npos);
    EXPECT_NE(app::HelpText().find("--tap X,Y@FRAME"), std::string::npos);
    EXPECT_NE(app::HelpText().find("--key KEY@FRAME"), std::string::npos);
}

TEST(UiAutomationCommandLine, BadValuesStopParsingWithTheirError) {
    EXPECT_EQ(app::ParseCommandLine({"--key", "Bogus@3"}).error,
              "option --key: no key named \"Bogus\" (SDL key names: F1, D, Escape, Space, ...)");
    EXPECT_EQ(app::ParseCommandLine({"--tap", "1;2@3"}).error,
              "option --tap needs X,Y@FRAME (pixels from the top-left, FRAME from 1), not \"1;2@3\"");
    EXPECT_EQ(app::ParseCommandLine({"--press"}).error, "option --press needs a value NAME@FRAME");
}

struct ProgramRun {
    // Stays -1 when the pipe could not be opened, and is also -1 when the command did not exit
    // normally.
    int exitCode = -1;
    std::string output;
};

ProgramRun Program(const std::string& arguments) {
    // The shell splits the arguments at spaces, so no single value may contain one. Standard error
    // is joined to standard output, so the tests can compare error lines through the one pipe.
    const std::string command = std::string(test::ProgramPath()) + " " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in pieces that are simply appended. Reading to the end
    // before pclose lets the program write all its output without blocking on a full pipe.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The intro hands over to the game scene after 2 s (frame 120); the gear opens the settings,
// whose sound switch is then stored as off.
TEST(UiAutomationProgram, HeadlessPressesReachTheButtonsListeners) {
    testing_support::TestDataDir dir;
    // Both presses come after frame 120, when the game scene is up, and the 20 frames between them
    // give the settings time to open before their switch is pressed. The run then goes on to frame
    // 200.
    const ProgramRun run = Program("--headless --frames 200 --data-dir " + dir.Path().string() +
                                   " --press SettingsButton@150 --press SoundButton@170");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Opened only after the program has ended, as Program waits for it, so this reads what the run
    // left on disk.
    engine::SettingsStore store(engine::SettingsStore::PathIn(dir.Path()));
    EXPECT_NE(store.GetString("PreferencesData").find("\"Sound\":false"), std::string::npos)
        << store.GetString("PreferencesData");
}

TEST(UiAutomationProgram, UnknownNamesAreErrorsNamingThem) {
    testing_support::TestDataDir dir;
    // 60 frames are enough for the press at frame 30 to be tried.
    const std::string common = "--headless --frames 60 --data-dir " + dir.Path().string();
    const ProgramRun button = Program(common + " --press NoSuchButton@30");
    EXPECT_EQ(button.exitCode, 1);
    EXPECT_EQ(button.output, "rubbledrop: --press: no button named \"NoSuchButton\" at frame 30\n");
    // A bad option value gives exit code 2, while a name that turns out to be missing during the
    // run gives 1, as above.
    const ProgramRun key = Program(common + " --key Hyper@30");
    EXPECT_EQ(key.exitCode, 2);
    EXPECT_EQ(
        key.output,
        "rubbledrop: option --key: no key named \"Hyper\" (SDL key names: F1, D, Escape, Space, ...)\n");
    // A file named on the command line must exist. The next test shows the milder case, a broken
    // file in the data folder, where the game goes on.
    const ProgramRun remote = Program(common + " --remote-config " + (dir.Path() / "none.json").string());
    EXPECT_EQ(remote.exitCode, 2);
}

TEST(UiAutomationProgram, BrokenRemoteConfigIsOneLineAndTheGameGoesOn) {
    testing_support::TestDataDir dir;
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the program starts.
    std::ofstream(dir.Path() / "remote-config.json") << "{\"prices\": ";
    const ProgramRun run = Program("--headless --frames 200 --data-dir " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Compares the whole output, so a second line, or the same warning printed twice, would fail
    // the test.
    EXPECT_EQ(run.output, "remote config " + (dir.Path() / "remote-config.json").string() +
                              ": not a JSON object; using the built-in values\n");
}

} // namespace
