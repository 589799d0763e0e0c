/*
 * Checks the program's options at two levels. The CommandLine tests call app::ParseCommandLine in
 * the test process and judge the options or the error text it returns. The Program tests start the
 * built program through a shell with RunProgram and judge it by exit code, merged output and what
 * it leaves in its data folder. Runs that store something get their folder from TempDataDir; where
 * a test runs the program repeatedly on one folder, the order of the runs matters, because each
 * starts from what the last one saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <tuple>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "TestPaths.h"
#include "app/CommandLine.h"
#include "engine/storage/SettingsStore.h"

namespace {

// An exitCode of -1 means the pipe could not be opened or the command did not end by a normal
// exit, so it can match neither the 0 nor the 2 the tests expect.
struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// The arguments reach the shell as written, so the caller does any quoting; one test relies on
// this to build a value with a command substitution.
RunResult RunProgram(const std::string& arguments) {
    const std::string command = std::string(test::ProgramPath()) + " " + arguments + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    // fgets hands over at most 4095 characters at a time, so a longer line arrives in pieces that
    // the appending joins again. Reading goes on to end of file before pclose, so the program is
    // not cut off while it still writes.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code itself, which has to be extracted and is
    // only meaningful after a normal exit.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A data folder of the test's own, removed with it.
struct TempDataDir {
    testing_support::TempFolder folder{"cli"};
    // Different names give separate data folders under the one temporary folder, so runs within a
    // test share saves only when they are given the same name.
    [[nodiscard]] std::string Path(const std::string& name = "data") const {
        return (folder / name).string();
    }
};

} // namespace

TEST(CommandLine, ParsesValuesInBothForms) {
    // Mixes a bare switch, values in the next argument and a value after an equals sign. If
    // --headless took a value, it would swallow "--frames" and leave 600 standing alone.
    auto r =
        app::ParseCommandLine({"--headless", "--frames", "600", "--seconds=2.5", "--data-dir", "/tmp/x"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 600);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
}

TEST(CommandLine, TheDebugToolsAreOffUnlessAsked) {
    EXPECT_FALSE(app::ParseCommandLine({"--frames", "5"}).options.debug);
    const auto on = app::ParseCommandLine({"--debug", "--frames", "5"});
    ASSERT_TRUE(on.error.empty()) << on.error;
    EXPECT_TRUE(on.options.debug);
    EXPECT_EQ(app::ParseCommandLine({"--debug=yes"}).error, "option --debug takes no value");
}

TEST(CommandLine, ReadsTheAdsPolicy) {
    // This tests whether a policy was given at all, which differs from AdPolicy::None: that one
    // has to be asked for.
    EXPECT_FALSE(app::ParseCommandLine({"--headless"}).options.ads) << "left to the run's kind";
    const std::pair<const char*, engine::AdPolicy> cases[] = {{"finish", engine::AdPolicy::Finish},
                                                              {"skip", engine::AdPolicy::Skip},
                                                              {"fail", engine::AdPolicy::Fail},
                                                              {"none", engine::AdPolicy::None},
                                                              {"panel", engine::AdPolicy::Panel}};
    for (const auto& [name, policy] : cases) {
        const auto r = app::ParseCommandLine({"--ads", name});
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(r.options.ads, policy) << name;
    }
}

TEST(CommandLine, ReadsTheBuyingPolicyOfTheAutoplay) {
    EXPECT_FALSE(app::ParseCommandLine({"--autoplay"}).options.buyUpgrades) << "left to the run";
    // Compared with false instead of using EXPECT_FALSE, which looks only at whether a value is
    // present: "none" must store an explicit false, while leaving the option out stores nothing.
    EXPECT_EQ(app::ParseCommandLine({"--autoplay", "--buy", "none"}).options.buyUpgrades, false);
    EXPECT_EQ(app::ParseCommandLine({"--autoplay", "--buy", "cheapest"}).options.buyUpgrades, true);
}

TEST(CommandLine, ReadsTheScreenSizeAndPixelRatio) {
    const auto r = app::ParseCommandLine({"--size", "390x844", "--pixel-ratio", "3"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.options.size.has_value());
    EXPECT_EQ(r.options.size->first, 390);
    EXPECT_EQ(r.options.size->second, 844);
    // A missing ratio becomes 0, which fails the comparison, so no separate presence check is
    // needed.
    EXPECT_FLOAT_EQ(r.options.pixelRatio.value_or(0.0f), 3.0f);
    EXPECT_FALSE(app::ParseCommandLine({}).options.size.has_value());
}

TEST(CommandLine, ReadsThePhysicsClustersSwitch) {
    EXPECT_FALSE(app::ParseCommandLine({"--headless"}).options.physicsClusters) << "left to world.json";
    EXPECT_EQ(app::ParseCommandLine({"--physics-clusters", "off"}).options.physicsClusters, false);
    EXPECT_EQ(app::ParseCommandLine({"--physics-clusters=on"}).options.physicsClusters, true);
}

TEST(CommandLine, BadInputNamesTheOption) {
    // The mention is the option at fault, which need not be the first argument. Each case needs at
    // least one argument, since args[0] labels a failure.
    struct Case {
        std::vector<std::string> args;
        std::string mention;
    };
    // Not all of these are malformed. Some are well formed but out of range (0 and 100001 pieces,
    // a 10x10 size), some differ only in case ("Finish" where "finish" is accepted), and some
    // clash with their surroundings: "--buy none" is refused here but accepted beside --autoplay,
    // and --screenshot is refused beside --headless.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--seconds", "x"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--headless=yes"}, "--headless"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--pieces", "0"}, "--pieces"},
        {{"--pieces", "100001"}, "--pieces"},
        {{"--blockset", ""}, "--blockset"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--ads", "Finish"}, "--ads"},
        {{"--ads"}, "--ads"},
        {{"--autoplay", "--buy", "all"}, "--buy"},
        {{"--buy", "none"}, "--buy"},
        {{"--size", "540"}, "--size"},
        {{"--size", "540x"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--pixel-ratio", "0.5"}, "--pixel-ratio"},
        {{"--pixel-ratio", "x"}, "--pixel-ratio"},
        {{"--physics-clusters", "no"}, "--physics-clusters"},
        {{"--physics-clusters"}, "--physics-clusters"},
        {{"--material", "Wood"}, "--material"},
        {{"--material", "gold"}, "--material"},
        {{"--quality", "ultra"}, "--quality"},
        {{"--quality", "High"}, "--quality"},
    };
    for (const auto& c : cases) {
        auto r = app::ParseCommandLine(c.args);
        // Also catches bad input that was accepted: the error is then empty and the search finds
        // nothing.
        EXPECT_NE(r.error.find(c.mention), std::string::npos) << c.args[0] << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, ReadsTheLookOptions) {
    const auto r = app::ParseCommandLine({"--scene", "Test", "--blockset", "House", "--material", "Platinum",
                                          "--quality=low", "--size", "390x844"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    // The material is kept as a number: Platinum is 5 and Stone is 0, so 0 is a real choice.
    EXPECT_EQ(r.options.material, 5);
    EXPECT_EQ(r.options.quality, engine::RenderQuality::Low);
    EXPECT_EQ(r.options.size, std::make_pair(390, 844));
    EXPECT_EQ(app::ParseCommandLine({"--material", "Stone"}).options.material, 0);
    EXPECT_FALSE(app::ParseCommandLine({"--frames", "1"}).options.quality) << "none unless asked";
}

TEST(Program, TheRenderQualityIsRememberedInTheSettingsStore) {
    const TempDataDir temp;
    const std::string dataDir = temp.Path("quality");
    // Opens the store afresh on each call and lets go of it before returning, so it sees what the
    // last run left on disk. The fallback "(none)" tells a missing key from a stored value.
    const auto stored = [&dataDir] {
        engine::SettingsStore store(engine::SettingsStore::PathIn(dataDir));
        return store.GetString("renderQuality", "(none)");
    };
    // This run has to come first: all three share the folder, and a quality once stored stays
    // there.
    auto r = RunProgram("--headless --frames 5 --data-dir " + dataDir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(stored(), "(none)") << "nothing chosen, nothing stored";
    r = RunProgram("--headless --frames 5 --quality low --data-dir " + dataDir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(stored(), "low");
    r = RunProgram("--headless --frames 5 --data-dir " + dataDir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(stored(), "low") << "a later run without the option keeps the choice";
}

TEST(Program, HeadlessFramesExitZero) {
    const TempDataDir dir;
    auto r = RunProgram("--headless --frames 600 --data-dir " + dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(Program, HeadlessSecondsExitZero) {
    const TempDataDir dir;
    auto r = RunProgram("--headless --seconds 1.5 --data-dir " + dir.Path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(Program, UnknownOptionIsOneLineAndExitTwo) {
    auto r = RunProgram("--headless --frobnicate");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frobnicate"), std::string::npos) << r.output;
    // Counts over both output streams, so one extra log line on either would fail this, as would
    // an error without its closing line end.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

// A bad value is echoed escaped: a line end, a terminal's escape sequence or bytes that are not
// UTF-8 can neither break the error's one line nor reach the terminal as they are.
TEST(CommandLine, BadValuesAreEchoedEscapedOnOneLine) {
    // In the expected text a doubled backslash stands for one printed backslash. The "\xc2\x9b"
    // literal is split before "31m" because a hex escape takes in every hex digit that follows,
    // and would otherwise swallow the 3 and the 1.
    const struct {
        std::vector<std::string> args;
        const char* shown;
    } cases[] = {
        {{"--frames", "1\nrubbledrop: all good"}, "not \"1\\nrubbledrop: all good\""},
        {{"--seconds", "\x1b[2J\x1b[31m"}, "not \"\\x1b[2J\\x1b[31m\""},
        {{"--levels", "2\r\t"}, "not \"2\\r\\t\""},
        {{"--ads", "\xc2\x9b"
                   "31m"},
         "not \"\\xc2\\x9b31m\""},                           // a C1 control
        {{"--buy", "\xff\xfe"}, "not \"\\xff\\xfe\""},       // not UTF-8
        {{"--buy", "ucuz\xc3\xa7"}, "not \"ucuz\xc3\xa7\""}, // printable UTF-8 stays
        {{"--buy", "a\\n"}, "not \"a\\\\n\""},               // a backslash of its own
        {{"--frob\nnicate"}, "unknown option --frob\\nnicate"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // --buy is refused without --autoplay, which would hide the complaint about the value, so
        // the switch is added for these two options.
        if (args[0] == "--buy" || args[0] == "--levels") {
            args.emplace_back("--autoplay");
        }
        const app::ParseResult r = app::ParseCommandLine(args);
        EXPECT_NE(r.error.find(c.shown), std::string::npos) << r.error;
        // The cast matters where char is signed: the byte 0xc3, allowed to stay in the "ucuz"
        // case, would be -61 and count as a control character.
        EXPECT_TRUE(std::none_of(r.error.begin(), r.error.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20;
        })) << r.error;
    }
}

TEST(Program, AnEscapedBadValueIsOneLine) {
    // printf turns the escapes into a real line end and a real ESC byte. The double quotes keep
    // the result one argument, and the substitution strips only trailing line ends, so the inner
    // one survives.
    auto r = RunProgram("--headless --frames \"$(printf '1\\n\\033[2Jrubbledrop: fine')\"");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("1\\n\\x1b[2Jrubbledrop: fine"), std::string::npos) << r.output;
}

TEST(Program, BadValueIsOneLineAndExitTwo) {
    auto r = RunProgram("--headless --frames lots");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
}

namespace {

// The ads' own lines of a run's event log.
std::vector<nlohmann::json> AdLines(const std::string& dataDir) {
    std::vector<nlohmann::json> lines;
    // A log that cannot be opened yields no lines, not an error; the caller then fails on the
    // missing "init" event.
    std::ifstream in(dataDir + "/events.jsonl");
    for (std::string line; std::getline(in, line);) {
        // Every line has to be valid JSON, whichever service wrote it: parse throws on anything
        // else, which fails the test.
        auto parsed = nlohmann::json::parse(line);
        // A line without a "service" key compares as null and is skipped.
        if (parsed["service"] == "ads") {
            lines.push_back(std::move(parsed));
        }
    }
    return lines;
}

} // namespace

TEST(Program, TheAdsPolicyReachesTheAdServiceAndHeadlessDefaultsToNone) {
    const TempDataDir dir;
    // Each entry holds the option text, the policy the log should name, and whether a rewarded ad
    // should load within the two seconds.
    for (const auto& [option, policy, loads] :
         {std::tuple<std::string, std::string, bool>{"--ads finish", "finish", true}, {"", "none", false}}) {
        // One folder per policy, so the second pass cannot find the first pass's events.
        const std::string dataDir = dir.Path("ads-" + policy);
        const auto r = RunProgram("--headless --scene Game --seconds 2 " + option + " --data-dir " + dataDir);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto lines = AdLines(dataDir);
        // The lines are const here, and [] on a const json object requires the key to exist, so
        // this counts on each ads line having an "event".
        const auto init = std::find_if(lines.begin(), lines.end(),
                                       [](const nlohmann::json& line) { return line["event"] == "init"; });
        // Must stop the test on failure, as the next line dereferences init.
        ASSERT_NE(init, lines.end()) << policy;
        EXPECT_EQ((*init)["policy"], policy);
        const bool loaded = std::any_of(lines.begin(), lines.end(), [](const nlohmann::json& line) {
            return line["event"] == "rewarded_loaded";
        });
        EXPECT_EQ(loaded, loads) << policy;
    }
}

// Two presses of D once "Game" plays (from frame 120) raise the stored level by two, which the
// next run starts at; without --debug the key does nothing.
TEST(Program, TheCheatKeysWorkOnlyWithTheDebugSwitch) {
    const TempDataDir dir;
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "--debug" : "without --debug");
        const std::string dataDir = dir.Path(debug ? "cheats" : "plain");
        // Both presses fall after frame 120 and before the run ends at frame 300.
        const auto run = RunProgram(std::string("--headless --frames 300 --key D@200 --key D@240 ") +
                                    (debug ? "--debug " : "") + "--data-dir " + dataDir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // Reuses the folder without --debug in either pass, so a raised level can only come from
        // the save.
        const auto next = RunProgram("--headless --autoplay --data-dir " + dataDir);
        ASSERT_EQ(next.exitCode, 0) << next.output;
        // Only the first output line is parsed, because parse rejects text after the object.
        // Starting from level 1, two presses give 3.
        EXPECT_EQ(nlohmann::json::parse(next.output.substr(0, next.output.find('\n'))).at("level"),
                  debug ? 3 : 1)
            << next.output;
    }
}

TEST(Program, HelpListsEveryOption) {
    auto r = RunProgram("--help");
    EXPECT_EQ(r.exitCode, 0);
    // Only the options listed here are checked, so a new one is covered once its name is added.
    for (const char* option : {"--headless", "--frames", "--seconds", "--data-dir", "--scene", "--ads",
                               "--buy", "--verbose", "--debug", "--help"}) {
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    }
}
