// Long play in one process: twenty level ends without memory growing from level to level, and,
// in the sanitizer build, nothing left leaked at the end (LeakSanitizer runs when the program
// exits). scripts/soak.sh is the long form: 500 levels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramProcess.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

std::vector<nlohmann::json> LevelEnds(const std::string& output) {
    std::vector<nlohmann::json> ends;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        ends.push_back(nlohmann::json::parse(line));
    }
    return ends;
}

// The sanitizer build's program checks for leaks as it exits; make sure nothing in the
// environment has turned that off.
std::vector<std::string> WithLeakCheck() {
    if (!SANITIZED) {
        return {};
    }
    const char* options = std::getenv("ASAN_OPTIONS");
    return {"/usr/bin/env", std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
                                (options != nullptr && *options != '\0' ? ":" : "") + "detect_leaks=1"};
}

void ExpectNoLeakReport(const programtest::ProgramRun& run) {
    EXPECT_EQ(run.errors.find("LeakSanitizer"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("AddressSanitizer"), std::string::npos) << run.errors;
}

// A player who buys nothing wins the first three levels and is then held at level 4, which needs
// upgrades: the same level is loaded, played and thrown away again and again, so whatever a level
// leaves behind shows as growth between its first plays and its last.
TEST(SoakProgram, TwentyLevelEndsInOneProcessLeaveMemoryFlat) {
    programtest::TestFolder folder;
    const programtest::ProgramRun run =
        programtest::RunProgram({"--headless", "--autoplay", "--levels", "20", "--buy", "none", "--data-dir",
                                 (folder.Path() / "data").string()},
                                WithLeakCheck());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectNoLeakReport(run);
    const auto ends = LevelEnds(run.output);
    ASSERT_EQ(ends.size(), 20u) << run.output;
    // Level ends 6 to 20 replay one level; the first plays of it warm the caches up.
    for (std::size_t i = 5; i < ends.size(); ++i) {
        ASSERT_EQ(ends[i]["entry"], ends[5]["entry"])
            << "the player no longer stays on one level: " << ends[i];
    }
    const double base = ends[5]["rss_kb"].get<double>();
    const double last = ends.back()["rss_kb"].get<double>();
    ASSERT_GT(base, 0.0);
    std::printf("[ memory   ] after level end 6: %.0f KiB, after level end 20: %.0f KiB\n", base, last);
    // The sanitizers hold freed memory back in a quarantine, so their resident size grows anyway;
    // there the leak check at exit stands for this one.
    if (!SANITIZED) {
        EXPECT_LE(last, base * 1.10) << run.output;
    }
}

// Every kind of play the autoplay player meets in a few levels: purchases, videos, the coin
// multiplier, the end-of-level popup, the skin pieces.
TEST(SoakProgram, ARunWithPurchasesAndVideosEndsCleanly) {
    programtest::TestFolder folder;
    const programtest::ProgramRun run =
        programtest::RunProgram({"--headless", "--autoplay", "--levels", "5", "--ads", "finish", "--data-dir",
                                 (folder.Path() / "data").string()},
                                WithLeakCheck());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectNoLeakReport(run);
    const auto ends = LevelEnds(run.output);
    ASSERT_EQ(ends.size(), 5u) << run.output;
    int spent = 0;
    int videos = 0;
    for (const auto& end : ends) {
        spent += end["coins_spent"].get<int>();
        videos += end["videos_watched"].get<int>();
    }
    EXPECT_GT(spent, 0) << run.output;
    EXPECT_GT(videos, 0) << run.output;
}

} // namespace
