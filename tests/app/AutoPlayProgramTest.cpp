// The program's autoplay run: one JSON line per level end on standard output, the run's end after
// the asked number of level ends, and a level table it cannot play stopping the program with one
// line instead of a crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "TempFolder.h"

#include "TestPaths.h"
#include "engine/storage/SettingsStore.h"

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
};

// Runs the program with `arguments`; `redirect` says where its streams go ("2>/dev/null" keeps
// standard output alone).
RunResult RunProgram(const std::string& prefix, const std::string& arguments, const std::string& redirect) {
    const std::string command = prefix + std::string(test::ProgramPath()) + " " + arguments + " " + redirect;
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class AutoPlayProgram : public ::testing::Test {
protected:
    AutoPlayProgram() { std::filesystem::create_directories(root / "data"); }
    std::string DataDir() const { return (root / "data").string(); }

    testing_support::TempFolder folder{"autoplay"};
    const std::filesystem::path& root = folder.Path();
};

TEST_F(AutoPlayProgram, ANewPlayerPlaysThreeLevelsAndWinsTheFirst) {
    const RunResult run =
        RunProgram("", "--headless --autoplay --levels 3 --data-dir '" + DataDir() + "'", "2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    std::vector<nlohmann::json> ends;
    for (std::string line; std::getline(lines, line);) {
        ends.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(ends.size(), 3u) << run.output;
    const std::vector<std::string> keys = {
        "level",           "entry",          "result",           "collapse",
        "coins_earned",    "coins_total",    "balls_dropped",    "pieces_freed",
        "sim_seconds",     "videos_watched", "multiplier",       "coins_spent",
        "upgrades",        "ball",           "wall_ms",          "step_ms_p99",
        "step_cpu_ms_p99", "rss_kb",         "pieces_displaced", "pieces_floating",
        "set_width",       "ui_cover",       "debris_travel",    "debris_spread"};
    int coins = 300; // a new player's
    for (const nlohmann::json& end : ends) {
        SCOPED_TRACE(end.dump());
        ASSERT_EQ(end.size(), keys.size());
        for (const std::string& key : keys) {
            EXPECT_TRUE(end.contains(key)) << key;
        }
        const bool won = end["result"] == "won";
        EXPECT_TRUE(won || end["result"] == "failed");
        EXPECT_EQ(won, end["collapse"].get<int>() >= 95);
        EXPECT_EQ(end["balls_dropped"], 2);
        // The level's freed pieces moved and spread out; neither figure can be negative.
        EXPECT_GT(end["debris_travel"].get<double>(), 0.0);
        EXPECT_GT(end["debris_spread"].get<double>(), 0.0);
        EXPECT_EQ(end["videos_watched"], 0); // no video is ever ready headless by default
        EXPECT_EQ(end["multiplier"], 1);
        EXPECT_GT(end["pieces_freed"].get<int>(), 0);
        EXPECT_GT(end["sim_seconds"].get<double>(), 4.0); // the finish waits 4 s after the last ball
        // Each frame's thread time lies within its wall time, so their percentiles keep that order
        // (give or take the little a time service's slewing parts the two clocks by).
        EXPECT_GT(end["step_cpu_ms_p99"].get<double>(), 0.0);
        EXPECT_LE(end["step_cpu_ms_p99"].get<double>(), end["step_ms_p99"].get<double>() * 1.01 + 0.002);
        // Upgrades are bought before the level's first drop, from the balance the last one left.
        coins += end["coins_earned"].get<int>() - end["coins_spent"].get<int>();
        EXPECT_EQ(end["coins_total"], coins);
        EXPECT_EQ(end["ball"], 0); // without --shop the first ball stays in use
    }
    EXPECT_EQ(ends[0]["level"], 1);
    // The first play has no market; the second spends the first level's coins.
    EXPECT_EQ(ends[0]["coins_spent"], 0);
    EXPECT_GT(ends[1]["coins_spent"].get<int>(), 0);
    const nlohmann::json& upgrades = ends[1]["upgrades"];
    EXPECT_GT(upgrades["mass"].get<int>() - 1 + upgrades["speed"].get<int>() + upgrades["income"].get<int>(),
              0);
    EXPECT_EQ(ends[0]["entry"], 1);
    EXPECT_EQ(ends[0]["result"], "won");
    EXPECT_EQ(ends[1]["level"], 2);
}

// What the bar says is what the player sees: the pieces counted as freed have left their place,
// nothing held hangs in the air, and the set fills the screen's middle clear of the interface, on
// the first level's small set, on the grand pyramid (whose freed lower courses, pushed straight
// out from a contact at its front, would jam against its standing back) and on the largest, at two
// phone shapes.
TEST_F(AutoPlayProgram, TheCollapseCountedIsTheCollapseThatMoved) {
    for (const int level : {1, 29, 90}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string data = (root / ("level" + std::to_string(level))).string();
        std::filesystem::create_directories(data);
        {
            engine::SettingsStore store(engine::SettingsStore::PathIn(data));
            store.SetString("PreferencesData", "{\"LevelIndex\":" + std::to_string(level) +
                                                   ",\"Coins\":0,\"PlayCount\":" +
                                                   std::to_string(level == 1 ? 0 : level + 1) + "}");
            store.Save();
        }
        for (const char* size : {"540x960", "390x844"}) {
            SCOPED_TRACE(size);
            std::filesystem::remove_all(data + "/" + size);
            std::filesystem::create_directories(data + "/" + size);
            std::filesystem::copy(std::filesystem::path(data) / "settings.sqlite",
                                  std::filesystem::path(data) / size);
            const RunResult run = RunProgram("",
                                             "--headless --autoplay --levels 1 --size " + std::string(size) +
                                                 " --data-dir '" + data + "/" + size + "'",
                                             "2>/dev/null");
            ASSERT_EQ(run.exitCode, 0) << run.output;
            const nlohmann::json end = nlohmann::json::parse(run.output);
            SCOPED_TRACE(end.dump());
            EXPECT_EQ(end["level"], level);
            EXPECT_EQ(end["pieces_floating"], 0);
            EXPECT_LE(std::abs(end["pieces_displaced"].get<int>() - end["collapse"].get<int>()), 10);
            // The start camera frames the set, clear of the interface.
            EXPECT_GE(end["set_width"].get<double>(), 0.55);
            EXPECT_LE(end["set_width"].get<double>(), 0.75);
            EXPECT_EQ(end["ui_cover"].get<double>(), 0.0);
        }
    }
}

TEST_F(AutoPlayProgram, LevelsNeedAutoplayAndAWholeNumber) {
    for (const char* arguments :
         {"--headless --levels 3", "--headless --autoplay --levels 0", "--headless --autoplay --levels x"}) {
        SCOPED_TRACE(arguments);
        const RunResult run = RunProgram("", arguments, "2>&1");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find("--levels"), std::string::npos) << run.output;
    }
}

TEST_F(AutoPlayProgram, ALevelTableItCannotPlayEndsTheRunWithOneLineNamingTheKey) {
    // The game's own assets, with a table that skips entry 2.
    const std::filesystem::path assets = root / "assets";
    std::filesystem::create_directories(assets / "levels");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(test::SourceDir()) / "assets")) {
        if (entry.path().filename() != "levels") {
            std::filesystem::create_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    std::filesystem::copy_file(std::filesystem::path(test::SourceDir()) / "assets/levels/level01.json",
                               assets / "levels/level01.json");
    std::ofstream(assets / "levels/table.json")
        << R"({"restartLevelIndex": 2, "levelPathsByIndex": [{"_key": 1, "_value": "levels/level01.json"},
              {"_key": 3, "_value": "levels/level01.json"}]})";
    const RunResult run =
        RunProgram("RUBBLEDROP_ASSETS='" + assets.string() + "' ",
                   "--headless --autoplay --levels 1 --data-dir '" + DataDir() + "'", "2>&1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "rubbledrop: level table levels/table.json has no entry for key 2\n");
}

TEST_F(AutoPlayProgram, WithEveryVideoWatchedTheEndOfLevelPopupsCoinsAreMultiplied) {
    // The keep-trying popup on too, so failed levels are multiplied as well.
    std::ofstream(root / "remote.json") << R"({"end_game_popup": true})";
    const RunResult run = RunProgram("",
                                     "--headless --autoplay --levels 3 --ads finish --remote-config '" +
                                         (root / "remote.json").string() + "' --data-dir '" + DataDir() + "'",
                                     "2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    int coins = 300;
    int ends = 0;
    for (std::string line; std::getline(lines, line); ++ends) {
        const nlohmann::json end = nlohmann::json::parse(line);
        SCOPED_TRACE(line);
        const int multiplier = end["multiplier"];
        EXPECT_GE(multiplier, 2); // claimed as soon as it is offered
        EXPECT_GE(end["videos_watched"].get<int>(), 1);
        if (ends == 0) {
            // Level 1, won: its coins (5 per percent for a new player) times the multiplier.
            EXPECT_EQ(end["result"], "won");
            EXPECT_EQ(end["coins_earned"], 5 * end["collapse"].get<int>() * multiplier);
        }
        coins += end["coins_earned"].get<int>() - end["coins_spent"].get<int>();
        EXPECT_EQ(end["coins_total"], coins);
    }
    EXPECT_EQ(ends, 3);
}

// The second play's tutorial has every player press the three upgrades once; beyond those a
// player who buys nothing keeps its coins.
TEST_F(AutoPlayProgram, WithBuyNoneOnlyTheTutorialsThreeUpgradesAreBought) {
    const RunResult run = RunProgram(
        "", "--headless --autoplay --levels 3 --buy none --data-dir '" + DataDir() + "'", "2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    int coins = 300;
    int ends = 0;
    for (std::string line; std::getline(lines, line); ++ends) {
        const nlohmann::json end = nlohmann::json::parse(line);
        SCOPED_TRACE(line);
        const bool tutorial = end["level"] == 2;
        EXPECT_EQ(end["coins_spent"], tutorial ? 300 : 0) << "the three first prices are 100 each";
        EXPECT_EQ(end["upgrades"], end["level"] == 1
                                       ? nlohmann::json::parse(R"({"mass": 1, "speed": 0, "income": 0})")
                                       : nlohmann::json::parse(R"({"mass": 2, "speed": 1, "income": 1})"));
        coins += end["coins_earned"].get<int>() - end["coins_spent"].get<int>();
        EXPECT_EQ(end["coins_total"], coins);
    }
    EXPECT_EQ(ends, 3);
}

TEST_F(AutoPlayProgram, WithShopTheCheapestAffordableBallIsBoughtAndPutInUse) {
    // Buying no upgrade, the player has nothing else to spend on: each level it can afford a ball
    // not yet owned it buys the cheapest one (the shop's common prices are 300, 750 and 1500).
    const RunResult run =
        RunProgram("", "--headless --autoplay --levels 4 --buy none --shop --data-dir '" + DataDir() + "'",
                   "2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::istringstream lines(run.output);
    int coins = 300;
    std::vector<int> bought;
    int ball = 0;
    int plays = 0;
    for (std::string line; std::getline(lines, line); ++plays) {
        const nlohmann::json end = nlohmann::json::parse(line);
        SCOPED_TRACE(line);
        // The second play's tutorial buys the three first upgrades (100 each) before the shop opens.
        const int onUpgrades = plays == 1 ? 300 : 0;
        EXPECT_LE(end["coins_spent"].get<int>(), coins); // paid with the coins the last level left
        const int spent = end["coins_spent"].get<int>() - onUpgrades;
        EXPECT_TRUE(spent == 0 || spent == 300 || spent == 750 || spent == 1500) << spent;
        if (spent > 0) {
            bought.push_back(spent);
            ball = end["ball"].get<int>();
        }
        EXPECT_EQ(end["ball"], ball); // the ball bought is the ball in use
        coins += end["coins_earned"].get<int>() - end["coins_spent"].get<int>();
        EXPECT_EQ(end["coins_total"], coins);
    }
    ASSERT_FALSE(bought.empty()) << run.output;
    EXPECT_EQ(bought.front(), 300); // the cheapest first
    EXPECT_TRUE(std::is_sorted(bought.begin(), bought.end()));
    EXPECT_NE(ball, 0);
}

TEST_F(AutoPlayProgram, ShopNeedsAutoplay) {
    const RunResult run = RunProgram("", "--headless --shop --frames 1", "2>&1");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--shop needs --autoplay"), std::string::npos) << run.output;
}

} // namespace
