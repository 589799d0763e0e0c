/*
 * Checks that events from the analytics, attribution and app event services reach the log file as
 * whole JSON lines, even when the file was damaged or the disk is nearly full. A typical test puts
 * the file into some state, opens a log on it, sends events through a service and reads the result
 * back, parsed with ReadLines or byte for byte with ReadBytes. Trouble with the file is expected
 * as a single message on standard error and not as an exception. The app event tests also need a
 * main thread queue, because set-up there completes when the queue is run.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/MainThreadQueue.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AppEventsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/EventLog.h"
#include "game/TestDataDir.h"

namespace {

// Throws, and so fails the test, on a line that is not JSON, a blank one included. A last line
// without its newline is still read, so tests that care about the ending look at the bytes.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// A file that cannot be opened gives an empty string; the partial line test relies on this when no
// backup was made.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log is not opened here, because several tests must first put something in its place. dir has
// to stand before file, whose initialiser asks it for the path.
class EventLogTest : public ::testing::Test {
protected:
    testing_support::TestDataDir dir;
    std::filesystem::path file = engine::EventLog::PathIn(dir.Path());
};

TEST_F(EventLogTest, EachEventIsOneJsonLineNamingServiceEventAndFields) {
    {
        engine::EventLog log(file);
        engine::AnalyticsService analytics(log);
        engine::AttributionService attribution(log);
        analytics.LevelStarted(7);
        analytics.LevelCompleted(7);
        analytics.LevelFailed(8);
        analytics.CustomEvent("rewarded_weight_start", 8);
        analytics.Transaction("weight_button_tapped", 8, 300, 250, "game");
        attribution.TrackEvent({"abc123"});
    }
    EXPECT_EQ(file.filename(), "events.jsonl");
    std::ifstream raw(file);
    std::string firstLine;
    std::getline(raw, firstLine);
    // Compared as text, because parsed objects are equal whatever order their fields stand in, so
    // the parsed checks below cannot see the order.
    EXPECT_EQ(firstLine, R"({"service":"analytics","event":"level_started","level":7})"); // service first
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(R"({"service":"analytics","event":"level_started","level":7})"));
    EXPECT_EQ(lines[1]["event"], "level_completed");
    EXPECT_EQ(lines[2]["event"], "level_failed");
    EXPECT_EQ(lines[2]["level"], 8);
    EXPECT_EQ(lines[3],
              nlohmann::json::parse(
                  R"({"service":"analytics","event":"custom","level":8,"name":"rewarded_weight_start"})"));
    // The two numbers after the level are written as amount and then finalAmount, so swapping them
    // in the call would show here.
    EXPECT_EQ(lines[4], nlohmann::json::parse(R"({"service":"analytics","event":"transaction","level":8,
        "type":"weight_button_tapped","amount":300,"finalAmount":250,"source":"game"})"));
    EXPECT_EQ(lines[5],
              nlohmann::json::parse(R"({"service":"attribution","event":"track","token":"abc123"})"));
}

TEST_F(EventLogTest, ARunAppendsToTheEventsOfEarlierRunsAndEachLineIsOnDiskAtOnce) {
    {
        engine::EventLog first(file);
        engine::AnalyticsService(first).LevelStarted(1);
    }
    // Opening a file that already exists must not empty it, or the line with level 1 would be
    // gone.
    engine::EventLog second(file);
    engine::AnalyticsService(second).LevelStarted(2);
    const auto lines = ReadLines(file); // read while the log is still open
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["level"], 2);
}

// A run killed in the middle of a line, or a full disk, leaves a line without its end; the next
// run's first event must not be glued onto it.
TEST_F(EventLogTest, APartialLastLineIsMovedAsideBeforeAnythingIsAppended) {
    // before is what the file holds when the log opens, kept is the part up to and including the
    // last newline, and moved is what ends up in the backup, with a newline added.
    struct Case {
        std::string before;
        std::string kept;
        std::string moved;
    };
    // In order: a cut second line; a file with no newline at all, so all of it moves; a tail of
    // 20000 bytes after a blank line, which checks that the last newline is found that far from
    // the end and that the blank line stays; and a file that ends properly, where nothing moves
    // and nothing is said.
    const Case cases[] = {
        {"{\"event\":\"a\"}\n{\"service\":\"analy", "{\"event\":\"a\"}\n", "{\"service\":\"analy\n"},
        {"{\"service\":\"analy", "", "{\"service\":\"analy\n"},
        {"{\"event\":\"a\"}\n\n" + std::string(20000, 'x'), "{\"event\":\"a\"}\n\n",
         std::string(20000, 'x') + "\n"},
        {"{\"event\":\"a\"}\n", "{\"event\":\"a\"}\n", ""},
    };
    const std::filesystem::path broken = file.string() + ".broken";
    for (const Case& c : cases) {
        // Cut to 40 characters so that the long case does not flood the output.
        SCOPED_TRACE(c.before.substr(0, 40));
        // The backup is appended to, so one left by the previous case would spoil the comparison.
        std::filesystem::remove(broken);
        { std::ofstream(file, std::ios::binary) << c.before; }
        ::testing::internal::CaptureStderr();
        {
            engine::EventLog log(file);
            engine::AnalyticsService(log).LevelStarted(2);
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadBytes(file),
                  c.kept + R"({"service":"analytics","event":"level_started","level":2})" + "\n");
        EXPECT_EQ(ReadBytes(broken), c.moved);
        if (c.moved.empty()) {
            EXPECT_EQ(errors, "");
        } else {
            // One newline means one message, and it has to name both the log and the backup in
            // quotes.
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
            EXPECT_NE(errors.find("\"" + file.string() + "\""), std::string::npos) << errors;
            EXPECT_NE(errors.find("\"" + broken.string() + "\""), std::string::npos) << errors;
        }
    }
    // Earlier partial lines stay in the .broken file; a new one is added after them.
    std::ofstream(file, std::ios::app | std::ios::binary) << "cut off";
    ::testing::internal::CaptureStderr();
    // No event is sent here: opening the log is enough to move the tail away. The last case made
    // no backup, so this text is the first in it.
    engine::EventLog again(file);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(broken), "cut off\n");
    std::ofstream(file, std::ios::app | std::ios::binary) << "cut again";
    ::testing::internal::CaptureStderr();
    engine::EventLog third(file);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes(broken), "cut off\ncut again\n");
}

// A full disk takes part of a write: the line is written in one piece or not at all, so the file
// holds only whole lines and the next event starts a line of its own.
TEST_F(EventLogTest, AWriteCutShortLeavesNoPartOfItsLine) {
    {
        engine::EventLog log(file);
        engine::AnalyticsService(log).LevelStarted(1);
    }
    const auto sizeBefore = std::filesystem::file_size(file);
    // The size limit holds for a whole process, and a lowered hard limit cannot normally be raised
    // again, so the limited run happens in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file may grow by 100 bytes more, as a disk that is nearly full.
        std::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit comes up short or fails with an error
        // instead of ending the process.
        const rlimit limit{static_cast<rlim_t>(sizeBefore + 100), static_cast<rlim_t>(sizeBefore + 100)};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::fclose(stderr); // the message for the dropped event is not what this test is about
        engine::EventLog log(file);
        engine::AnalyticsService analytics(log);
        analytics.CustomEvent(std::string(4000, 'n'), 1); // does not fit
        // This line takes 58 bytes with its newline, so it fits into the 100 only if nothing of
        // the long line stayed behind.
        analytics.LevelStarted(3);                        // fits
        // Ends the child at once, without destructors or the rest of the test run. The events must
        // already be in the file by now, since nothing is flushed on the way out.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal fails here too, before its file is looked at.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(bytes.back(), '\n');
    const auto lines = ReadLines(file);
    // Level 1 comes from the parent and level 3 from the child; the event with the 4000 character
    // name is gone as a whole.
    ASSERT_EQ(lines.size(), 2u) << bytes;
    EXPECT_EQ(lines[1]["level"], 3);
}

TEST_F(EventLogTest, AnEmptyPathKeepsNothingAndAnUnwritablePathDropsEventsWithOneMessage) {
    engine::EventLog none{std::filesystem::path()};
    engine::AnalyticsService(none).LevelStarted(1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    // A plain file in the folder's place stops root as well, which missing write permission would
    // not.
    std::ofstream(dir.Path() / "blocker") << "a file where a folder should be";
    ::testing::internal::CaptureStderr();
    engine::EventLog blocked(dir.Path() / "blocker" / "events.jsonl");
    engine::AnalyticsService(blocked).LevelStarted(1);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // The capture covers both the opening and the event, so dropping the event must not add a
    // second message.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST_F(EventLogTest, AppEventsAreDroppedUntilTheSetUpCompletesOnALaterFrame) {
    engine::EventLog log(file);
    engine::MainThreadQueue mainThread;
    engine::AppEventsService appEvents(log, mainThread);
    appEvents.LogAppEvent("too-early");
    int completions = 0;
    // Init only queues the completion. The service counts as set up once RunPending has run it, so
    // an event sent in between is lost too.
    appEvents.Init([&] { ++completions; });
    EXPECT_FALSE(appEvents.IsInitialized());
    appEvents.LogAppEvent("still-early");
    mainThread.RunPending();
    EXPECT_TRUE(appEvents.IsInitialized());
    EXPECT_EQ(completions, 1);
    appEvents.LogAppEvent("Load-Level-3");
    const auto lines = ReadLines(file);
    // The two early events were dropped, not saved up and written after set-up.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"service":"app_events","event":"init"})"));
    EXPECT_EQ(lines[1],
              nlohmann::json::parse(R"({"service":"app_events","event":"app_event","name":"Load-Level-3"})"));
}

TEST_F(EventLogTest, ASetUpThatCompletesAfterTheServiceIsGoneDoesNothing) {
    engine::EventLog log(file);
    engine::MainThreadQueue mainThread;
    bool called = false;
    {
        engine::AppEventsService appEvents(log, mainThread);
        appEvents.Init([&] { called = true; });
    }
    // The queued completion outlives the service, so it has to find out that its owner is gone
    // before it touches it or calls back.
    mainThread.RunPending();
    EXPECT_FALSE(called);
}

} // namespace

namespace {

// Links in the log's place, or the backup's, are never followed: the victim file stays as it was.
// A FIFO in the log's place is refused at once instead of hanging the start.
TEST_F(EventLogTest, LinksAndFifosAreNotFollowedOrWaitedFor) {
    const std::filesystem::path victim = dir.Path() / "victim.txt";
    const std::filesystem::path broken = file.string() + ".broken";
    // make puts the obstacle in place, and said is a piece of the message expected for it.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* said; // on standard error, empty for none
    };
    // The backup case has to stay last, because the check after the loop reads the files it
    // leaves. Opening a FIFO for writing normally waits until something opens it for reading,
    // which is the hang the second case looks for.
    const Case cases[] = {
        {"log is a link", [&] { std::filesystem::create_symlink(victim, file); }, "is a symbolic link"},
        {"log is a fifo", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is a FIFO, not a regular file"},
        {"backup is a link",
         [&] {
             // The backup name comes into use when there is a partial line to move, so the log
             // needs one for the link to matter.
             std::ofstream(file, std::ios::binary) << "{\"whole\":1}\ncut off";
             std::filesystem::create_symlink(victim, broken);
         },
         "moved it to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            // Removes a link itself and not the file it points to.
            std::filesystem::remove(entry.path());
        }
        std::ofstream(victim, std::ios::binary) << "the victim's own text\n";
        c.make();
        ::testing::internal::CaptureStderr();
        {
            engine::EventLog log(file);
            // An event is sent in each case, so that a log opened through the link would change
            // the victim's text.
            engine::AnalyticsService(log).LevelStarted(2);
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(ReadBytes(victim), "the victim's own text\n");
    }
    // The partial line went to the next backup name instead of through the link.
    EXPECT_EQ(ReadBytes(broken.string() + ".2"), "cut off\n");
}

// The data folder, and any missing folder above it, are the player's alone.
TEST_F(EventLogTest, MakesItsFoldersPrivate) {
    // Two levels are missing, so the log has to make its own folder and the one above it.
    const std::filesystem::path nested = dir.Path() / "a" / "b" / engine::EventLog::FILE_NAME;
    { engine::EventLog log(nested); }
    for (const auto& folder : {dir.Path() / "a", dir.Path() / "a" / "b"}) {
        // Masking with perms::all keeps the nine read, write and execute bits, so a set-group bit
        // taken over from the folder above does not fail the check. What has to remain is 0700.
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all)
            << folder;
    }
}

} // namespace
