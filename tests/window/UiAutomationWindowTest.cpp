// The UI automation options in a window: a press by name and a tap by pixel reach the same
// buttons as in a headless run.

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "DisplaySupport.h"
#include "TestPaths.h"
#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"

namespace {

struct WindowRun {
    int code = 0;
    std::string output;
};

WindowRun RunWindowed(const windowtest::TestDisplay& display, const std::string& arguments) {
    const std::string command =
        display.CommandPrefix() + "'" + test::ProgramPath() + "' " + arguments + " 2>&1";
    WindowRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        run.code = -1;
        return run;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        run.output += buffer.data();
    }
    run.code = windowtest::ExitCode(pclose(pipe));
    return run;
}

std::string StoredPreferences(const testing_support::TestDataDir& dir) {
    engine::SettingsStore store(engine::SettingsStore::PathIn(dir.Path()));
    return store.GetString("PreferencesData");
}

// The gear sits 46 pixels from the top-left corner of the 540 x 960 window; the intro hands over
// to the game at frame 120.
TEST(UiAutomationWindow, TapOnTheGearAndPressOnASwitchAreStored) {
    WINDOW_TEST_DISPLAY(display);
    testing_support::TestDataDir dir;
    const WindowRun run = RunWindowed(display, "--frames 200 --data-dir '" + dir.Path().string() +
                                                   "' --tap 46,46@150 --press VibrationButton@170");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_NE(StoredPreferences(dir).find("\"Vibration\":false"), std::string::npos)
        << StoredPreferences(dir);
}

TEST(UiAutomationWindow, AButtonMissingAtItsFrameStopsTheRun) {
    WINDOW_TEST_DISPLAY(display);
    testing_support::TestDataDir dir;
    // Before the gear is tapped the settings popup does not exist.
    const WindowRun run =
        RunWindowed(display, "--frames 200 --data-dir '" + dir.Path().string() + "' --press SoundButton@150");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.output.find("rubbledrop: --press: no button named \"SoundButton\" at frame 150\n"),
              std::string::npos)
        << run.output;
}

} // namespace
