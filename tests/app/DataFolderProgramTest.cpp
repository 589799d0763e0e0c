// The program and its data folder: the saves a first level leaves, a broken record or database
// that the game starts over from without losing it, and folders it cannot use named as such.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProgramProcess.h"
#include "engine/storage/SettingsStore.h"
#include "game/save/FallObjectInitialState.h"
#include "game/save/PreferencesData.h"

namespace {

namespace fs = std::filesystem;
using programtest::ProgramRun;
using programtest::RunProgram;

// Counts line breaks, so a last line without one is not counted: "a\nb" gives 1.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class DataFolderProgram : public ::testing::Test {
protected:
    // Must stay above `data`: members are initialized in the order of declaration, and `data` is
    // built from this folder's path.
    programtest::TestFolder folder;
    // Only a path; nothing is created here, so a test can check whether the program made the
    // folder.
    fs::path data = folder.Path() / "data";
};

TEST_F(DataFolderProgram, TheFirstLevelLeavesBothRecordsReadable) {
    const ProgramRun run =
        RunProgram({"--headless", "--autoplay", "--levels", "1", "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    engine::SettingsStore store(engine::SettingsStore::PathIn(data));
    ASSERT_TRUE(store.HasKey("PreferencesData"));
    ASSERT_TRUE(store.HasKey("fallObjectInitialState"));
    const game::PreferencesData preferences =
        game::PreferencesData::FromJson(store.GetString("PreferencesData"));
    EXPECT_EQ(preferences.LevelIndex, 2); // the first level is won
    game::FallObjectInitialState progress;
    progress.ReadJson(store.GetString("fallObjectInitialState"));
    EXPECT_EQ(progress.ballCount, 2);
    // Backup keys are the record's name, a dot and a suffix such as "broken". The dot in the
    // prefix keeps the record itself from matching, so an empty result means nothing was set
    // aside.
    EXPECT_TRUE(store.GetKeysStartingWith("PreferencesData.").empty());
    EXPECT_TRUE(store.GetKeysStartingWith("fallObjectInitialState.").empty());
}

// The game scene reads the progress record in play: a text it cannot read is kept under a backup
// key, the level starts from first-run progress, and the preferences are untouched.
TEST_F(DataFolderProgram, ABrokenProgressRecordIsKeptAsideAndTheGameStartsFromFirstRunProgress) {
    // Broken twice: the closing brace is missing and ballCount is text. The 7 differs from the
    // first-run fakeMass of 1, so a value carried over from this text would show.
    const std::string broken = "{\"fakeMass\":7,\"ballCount\":\"two\"";
    {
        // The inner block closes the store before the program opens the same database.
        engine::SettingsStore store(engine::SettingsStore::PathIn(data));
        store.SetString("PreferencesData", "{\"LevelIndex\":5,\"Coins\":1234,\"PlayCount\":4}");
        store.SetString("fallObjectInitialState", broken);
    }
    const ProgramRun run =
        RunProgram({"--headless", "--scene", "Game", "--frames", "30", "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
    EXPECT_NE(run.errors.find("\"fallObjectInitialState.broken\""), std::string::npos) << run.errors;
    engine::SettingsStore store(engine::SettingsStore::PathIn(data));
    EXPECT_EQ(store.GetString("fallObjectInitialState.broken"), broken);
    game::FallObjectInitialState progress;
    // The record itself must read again, which shows that the unreadable text was replaced and not
    // just copied to the backup key.
    progress.ReadJson(store.GetString("fallObjectInitialState"));
    EXPECT_EQ(progress.fakeMass, 1.0f);
    const game::PreferencesData preferences =
        game::PreferencesData::FromJson(store.GetString("PreferencesData"));
    EXPECT_EQ(preferences.Coins, 1234);
    EXPECT_EQ(preferences.LevelIndex, 5);
}

TEST_F(DataFolderProgram, ADatabaseThatIsNotOneIsMovedAsideAndTheGameStartsAfresh) {
    fs::create_directories(data);
    const fs::path file = engine::SettingsStore::PathIn(data);
    // SQLite recognises a database by the header at its start, which this text lacks, hence the
    // "file is not a database" expected below.
    const std::string garbage = "PreferencesData={\"Coins\":99999}" + std::string(5000, '#');
    { std::ofstream(file, std::ios::binary) << garbage; }
    const ProgramRun run =
        RunProgram({"--headless", "--autoplay", "--levels", "1", "--data-dir", data.string()});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
    EXPECT_NE(run.errors.find("file is not a database"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("\"" + file.string() + ".broken\""), std::string::npos) << run.errors;
    // The file moved aside must match byte for byte, so that nothing of the player's data is lost.
    EXPECT_EQ(programtest::ReadFile(file.string() + ".broken"), garbage);
    engine::SettingsStore store(file);
    // Level 2 comes from winning level 1 in this run, so the new database was both started afresh
    // and written to.
    EXPECT_EQ(game::PreferencesData::FromJson(store.GetString("PreferencesData")).LevelIndex, 2);
}

TEST_F(DataFolderProgram, AnUnknownSceneIsRefusedBeforeTheDataFolderIsMade) {
    const ProgramRun run =
        RunProgram({"--headless", "--frames", "1", "--scene", "Nowhere", "--data-dir", data.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.errors, "rubbledrop: option --scene: no scene named \"Nowhere\"\n");
    // The scene name must be checked before any folder is created, so a mistyped option leaves
    // nothing on disk.
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(DataFolderProgram, AReadOnlyDataFolderIsNamedAsOne) {
    fs::create_directories(data);
    // Replaces the permissions with read and enter for everyone and write for no one. The rights
    // for others matter when the program runs as nobody.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Permissions do not bind root: run as nobody then.
    std::vector<std::string> prefix;
    if (geteuid() == 0) {
        // Clears the supplementary groups too, so that no right of root's groups remains. For an
        // ordinary user the prefix stays empty and the program runs directly.
        prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const ProgramRun run = RunProgram({"--headless", "--frames", "1", "--data-dir", data.string()}, prefix);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
    EXPECT_NE(
        run.errors.find("the data folder \"" + data.string() + "\" cannot be written (Permission denied)"),
        std::string::npos)
        << run.errors;
    EXPECT_TRUE(fs::is_empty(data));
}

TEST_F(DataFolderProgram, ADataFolderTooLongForSqliteNamesTheLimit) {
    fs::path deep = data;
    // Each step adds 51 bytes, a separator and 50 letters, until the path has at least 520. From
    // 60 bytes, nine steps give 519 and the tenth 570. Each folder name stays short enough for the
    // file system, so only the total length is over the limit.
    while (deep.string().size() < 520) {
        deep /= std::string(50, 'd');
    }
    const ProgramRun run = RunProgram({"--headless", "--frames", "1", "--data-dir", deep.string()});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
    EXPECT_NE(run.errors.find("SQLite opens paths of at most 504 bytes"), std::string::npos) << run.errors;
    // SQLite's general message would not tell the user that the length is the cause, so it must
    // not appear.
    EXPECT_EQ(run.errors.find("unable to open database file"), std::string::npos) << run.errors;
    // `data` is the topmost folder of the long path, so its absence means none of the folders
    // below it was made either.
    EXPECT_FALSE(fs::exists(data)) << "made before the path was checked";
}

} // namespace

namespace {

// Whether the running game has committed its first save. It reads a copy of the files, so the test
// takes no lock the game's own commits could meet; a copy caught mid-commit just reads as not yet.
bool HasSavedPreferences(const fs::path& data, const fs::path& scratch) {
    std::error_code error;
    fs::remove_all(scratch, error);
    fs::create_directories(scratch, error);
    const fs::path from = engine::SettingsStore::PathIn(data);
    const fs::path to = engine::SettingsStore::PathIn(scratch);
    if (!fs::copy_file(from, to, error)) {
        return false;
    }
    // The commits since the last checkpoint are in the write-ahead log beside it.
    fs::copy_file(from.string() + "-wal", to.string() + "-wal", error);
    try {
        return engine::SettingsStore(engine::SettingsStore::PathIn(scratch)).HasKey("PreferencesData");
    } catch (const std::exception&) {
        return false;
    }
}

// Polls `done` every 50 ms for up to a minute: a loaded machine (sanitizers, several builds) can
// take many seconds to start the game, which is not what these tests judge.
template <class Done> bool WaitUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A FIFO in place of a file the game reads or writes used to hang the start, past any SIGTERM:
// now the file is refused at once, and a SIGTERM ends the run within a second, saves kept.
TEST_F(DataFolderProgram, AFifoInPlaceOfAFileNeitherHangsTheStartNorOutlivesASignal) {
    struct Case {
        const char* name;
        bool starts; // false: the start stops with a line naming the file
    };
    const Case cases[] = {{"events.jsonl", true}, {"remote-config.json", true}, {"settings.sqlite", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        ASSERT_EQ(mkfifo((data / c.name).c_str(), 0600), 0);
        programtest::Program program({"--headless", "--frames", "100000000", "--data-dir", data.string()});
        if (!c.starts) {
            ASSERT_TRUE(WaitUntil([&] { return !program.IsRunning(); })) << "still running after a minute";
            const ProgramRun run = program.Wait();
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(LineCount(run.errors), 1u) << run.errors;
            EXPECT_NE(run.errors.find((data / c.name).string() + "\": is a FIFO"), std::string::npos)
                << run.errors;
            continue;
        }
        // The game is past its start (its first save is in) and still running when the signal comes.
        ASSERT_TRUE(WaitUntil([&] {
            return !program.IsRunning() || HasSavedPreferences(data, folder.Path() / "copy");
        })) << "no save after a minute";
        ASSERT_TRUE(program.IsRunning());
        program.Kill(SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (program.IsRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(program.IsRunning()) << "still running a second after SIGTERM";
        const ProgramRun run = program.Wait();
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.errors.find((data / c.name).string()), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("is a FIFO"), std::string::npos) << run.errors;
        EXPECT_TRUE(engine::SettingsStore(engine::SettingsStore::PathIn(data)).HasKey("PreferencesData"));
    }
}

} // namespace
