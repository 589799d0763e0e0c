#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <stb/stb_image.h>
#include <unistd.h>

#include "DisplaySupport.h"
#include "TempFolder.h"
#include "TestPaths.h"

namespace {

struct ProcessResult {
    int code = 0;
    std::string output;
};

ProcessResult Execute(const std::string& command) {
    ProcessResult run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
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

std::string Binary() {
    return std::string("'") + test::ProgramPath() + "'";
}

// The window runner is wired into the program once --help lists --screenshot.
bool ProgramHasWindow() {
    return Execute(Binary() + " --help").output.find("--screenshot") != std::string::npos;
}

// The last frame of a window run, read back from its PNG.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    [[nodiscard]] glm::ivec3 At(int x, int y) const {
        const unsigned char* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
        return glm::ivec3(p[0], p[1], p[2]);
    }
};

// Runs the program in a window with `options`, the data directory `dataDir` and --screenshot. `run`
// gets the exit code and output; no picture when no PNG was written.
std::optional<Screenshot> RunForScreenshot(const windowtest::TestDisplay& display, const std::string& options,
                                           const std::filesystem::path& dataDir, ProcessResult& run) {
    const testing_support::TempFolder folder("shot");
    const auto shot = folder / "shot.png";
    run = Execute(display.CommandPrefix() + Binary() + " " + options + " --data-dir '" + dataDir.string() +
                  "' --screenshot '" + shot.string() + "'");
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(shot.c_str(), &width, &height, &channels, 3), stbi_image_free);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    Screenshot picture{width, height, {}};
    picture.rgb.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 3);
    return picture;
}

TEST(ProgramWindow, SandboxScreenshotShowsSkyFloorAndBlock) {
    if (!ProgramHasWindow()) {
        GTEST_SKIP() << "the program does not take --screenshot yet";
    }
    WINDOW_TEST_DISPLAY(display);
    ProcessResult run;
    const testing_support::TempFolder data("data");
    const auto shot = RunForScreenshot(display, "--scene Test --frames 120", data.Path(), run);
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(shot.has_value()) << "no PNG was written";
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    auto at = [&](int x, int y) { return shot->At(x, y); };
    // The sandbox's sky is blue at the top, its floor green at the bottom, and its block
    // orange-red in the middle (the sandbox's own colours).
    const glm::ivec3 sky = at(20, 60);
    EXPECT_GT(sky.b, sky.r) << "sky at the top";
    const glm::ivec3 floor = at(20, 940);
    EXPECT_GT(floor.g, floor.r) << "floor at the bottom";
    EXPECT_GT(floor.g, floor.b);
    int blockPixels = 0;
    for (int y = 380; y < 620; y += 8) {
        for (int x = 170; x < 370; x += 8) {
            const glm::ivec3 c = at(x, y);
            blockPixels += c.r > c.g + 40 && c.r > c.b + 40 ? 1 : 0;
        }
    }
    EXPECT_GT(blockPixels, 200) << "the block's colour in the middle of the view";
}

// The share of the debug console's corner (where Dear ImGui puts its first window) that is dark,
// in a game run that presses F1 at frame 200, with and without the debug switch.
double DarkShareOfConsoleCorner(const windowtest::TestDisplay& display, const std::string& extraOptions) {
    const testing_support::TempFolder data("console");
    ProcessResult run;
    const auto shot =
        RunForScreenshot(display, extraOptions + " --key F1@200 --frames 260", data.Path(), run);
    EXPECT_EQ(run.code, 0) << run.output;
    if (!shot.has_value() || shot->width < 270 || shot->height < 200) {
        ADD_FAILURE() << "no PNG of the window was written";
        return 0.0;
    }
    int dark = 0;
    int all = 0;
    for (int y = 30; y < 190; y += 4) {
        for (int x = 20; x < 260; x += 4) {
            const glm::ivec3 c = shot->At(x, y);
            dark += std::max({c.r, c.g, c.b}) < 32 ? 1 : 0; // the window's own near-black
            ++all;
        }
    }
    return static_cast<double>(dark) / all;
}

TEST(ProgramWindow, F1ShowsTheDebugConsoleOverTheGameOnlyWithTheDebugSwitch) {
    WINDOW_TEST_DISPLAY(display);
    EXPECT_GT(DarkShareOfConsoleCorner(display, "--debug"), 0.4) << "the console's dark window in the corner";
    EXPECT_LT(DarkShareOfConsoleCorner(display, ""), 0.1)
        << "without --debug F1 opens nothing: the game shows";
}

TEST(ProgramWindow, TheShopButtonOpensTheShopOverTheShowroomBall) {
    if (!ProgramHasWindow()) {
        GTEST_SKIP() << "the program does not take --screenshot yet";
    }
    WINDOW_TEST_DISPLAY(display);
    const testing_support::TempFolder data("shop");
    const std::filesystem::path& dataDir = data.Path();
    // The first two plays are tutorials, which keep the shop closed: play them first. The third
    // level opens with the rate-us panel and the day's reward, both closed before the shop opens.
    const ProcessResult tutorials =
        Execute(Binary() + " --headless --autoplay --levels 2 --data-dir '" + dataDir.string() + "'");
    ASSERT_EQ(tutorials.code, 0) << tutorials.output;
    ProcessResult run;
    const auto shot = RunForScreenshot(
        display, "--press CollectButton@140 --press RateUsNoButton@170 --press ShopButton@220 --frames 340",
        dataDir, run);
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(shot.has_value()) << "no PNG was written";
    ASSERT_EQ(shot->width, 540);
    ASSERT_EQ(shot->height, 960);
    auto at = [&](int x, int y) { return shot->At(x, y); };
    const glm::ivec3 close = at(474, 356);
    EXPECT_GT(close.r, close.g + 80) << "the red close button over the sheet's corner";
    const glm::ivec3 sheet = at(270, 760);
    EXPECT_LT(sheet.r + sheet.g + sheet.b, 200) << "the dark sheet at the bottom";
    EXPECT_GT(sheet.b, sheet.r);
    const glm::ivec3 tab = at(60, 444);
    EXPECT_GT(tab.r, tab.b + 100) << "the common tab's header, selected";
    // The starting ball is grey: neither the sky's blue nor the floor's green, in the upper middle
    // where the shop camera shows the showroom.
    int ballPixels = 0;
    for (int y = 150; y < 280; y += 6) {
        for (int x = 210; x < 330; x += 6) {
            const glm::ivec3 c = at(x, y);
            ballPixels += std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 24 && c.r > 40 ? 1 : 0;
        }
    }
    EXPECT_GT(ballPixels, 150) << "the showroom ball above the sheet";
}

TEST(ProgramWindow, WithoutADisplayItSaysSoInOneLineAndFails) {
    if (!ProgramHasWindow()) {
        GTEST_SKIP() << "the program does not open a window yet";
    }
    const ProcessResult run = Execute("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
                                      Binary() + " --scene Test --frames 5");
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    // One line of our own (audio libraries may add their own noise before it).
    int ours = 0;
    std::size_t start = 0;
    while (start < run.output.size()) {
        const auto end = run.output.find('\n', start);
        const std::string line =
            run.output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ours += line.rfind("rubbledrop:", 0) == 0 ? 1 : 0;
        start = end == std::string::npos ? run.output.size() : end + 1;
    }
    EXPECT_EQ(ours, 1) << run.output;

    const ProcessResult headless =
        Execute("env -u DISPLAY -u WAYLAND_DISPLAY " + Binary() + " --headless --scene Test --frames 5");
    EXPECT_EQ(headless.code, 0) << headless.output;
}

// A new player's first level: the tutorial darkens the screen but for a round hole over the block.
TEST(ProgramWindow, TheFirstLevelOfANewPlayerShowsTheTutorialsHoleOverTheBlock) {
    if (!ProgramHasWindow()) {
        GTEST_SKIP() << "the program does not take --screenshot yet";
    }
    WINDOW_TEST_DISPLAY(display);
    ProcessResult run;
    const testing_support::TempFolder data("tutorial");
    const auto shot = RunForScreenshot(display, "--frames 260", data.Path(), run);
    ASSERT_EQ(run.code, 0) << run.output;
    ASSERT_TRUE(shot.has_value()) << "no PNG was written";
    ASSERT_EQ(shot->width, 540);
    ASSERT_EQ(shot->height, 960);
    auto at = [&](int x, int y) { return shot->At(x, y); };
    // The floor in front of the block inside the hole shows in its own green; the same floor
    // outside the hole, lower down, is darkened.
    const glm::ivec3 inHole = at(270, 615);
    const glm::ivec3 outside = at(100, 760);
    EXPECT_GT(inHole.g, inHole.r + 40) << "floor green in the hole";
    EXPECT_GT(inHole.g, 2 * outside.g) << "the overlay darkens what is outside the hole";
    EXPECT_LT(outside.g, 90);
    // The hole sits on the block: grey pieces at its centre.
    const glm::ivec3 block = at(200, 450);
    EXPECT_LT(std::abs(block.r - block.g), 30) << "the block's grey in the middle of the hole";
    EXPECT_GT(block.r, 90);
}

} // namespace
