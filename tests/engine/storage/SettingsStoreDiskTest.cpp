// The settings store on a disk that fills up, fails its syncs, or a file that starts refusing
// saves: the log stays small, a failed save says so until one works again, nothing committed is
// lost, and a freed disk lets saving resume.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "engine/storage/FaultyDisk.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using storetest::ExecOn;
using storetest::FaultyDisk;
using storetest::ReadTable;

struct SettingsStoreDiskTest : ::testing::Test {
    testing_support::TempFolder folder{"disk"};
    fs::path dir = folder.Path();
    fs::path file = SettingsStore::PathIn(dir);
    fs::path log = file.string() + "-wal";

    [[nodiscard]] std::uintmax_t LogSize() const {
        std::error_code error;
        const auto size = fs::file_size(log, error);
        return error ? 0 : size;
    }

    // A record the size of the game's, different at every call.
    static std::string Record(int n) {
        return "{\"n\":" + std::to_string(n) + ",\"pad\":\"" + std::string(900, 'p') + "\"}";
    }
};

TEST_F(SettingsStoreDiskTest, TheLogIsFoldedBackEveryFewCommits) {
    SettingsStore store(file);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 600; ++i) {
        store.SetString("PreferencesData", Record(i));
        store.SetString("fallObjectInitialState", Record(-i));
        store.Save();
        largest = std::max(largest, LogSize());
    }
    // SQLite alone folds back only at 1,000 pages (4 MB).
    EXPECT_LT(largest, 128u * 1024u);
    EXPECT_EQ(ReadTable(file).at("PreferencesData"), Record(599));
}

TEST_F(SettingsStoreDiskTest, AFullDiskFreesTheLogAndTriesOnceMore) {
    FaultyDisk disk;
    SettingsStore store(file);
    store.SetString("PreferencesData", Record(0));
    store.Save();
    // Once the log has been folded back, every page is in the file; then leave a commit in the
    // log, which holds the space the next one needs.
    int i = 1;
    for (bool folded = false; !folded || LogSize() == 0; ++i) {
        store.SetString("PreferencesData", Record(i));
        store.Save();
        folded = folded || LogSize() == 0;
    }
    disk.freeBytes = 0;
    store.SetString("PreferencesData", Record(100));
    EXPECT_NO_THROW(store.Save());
    EXPECT_GT(disk.fullWrites, 0);
    EXPECT_EQ(store.GetSaveProblem(), SettingsStore::SaveProblem::None);
    disk.freeBytes = -1;
    EXPECT_EQ(ReadTable(file).at("PreferencesData"), Record(100));
}

TEST_F(SettingsStoreDiskTest, ASaveThatStillFailsSaysSoUntilTheDiskIsFreed) {
    FaultyDisk disk;
    SettingsStore store(file);
    store.SetString("PreferencesData", Record(1));
    store.Save();
    disk.freeBytes = 0;
    // A new key needs a page the full disk cannot give.
    for (int i = 0; i < 40; ++i) {
        store.SetString("key" + std::to_string(i), Record(i));
    }
    try {
        store.Save();
        ADD_FAILURE() << "saved on a full disk";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(store.GetSaveProblem(), SettingsStore::SaveProblem::DiskFull);
    EXPECT_NE(store.GetSaveFailure().find("full"), std::string::npos) << store.GetSaveFailure();
    EXPECT_TRUE(store.HasPendingChanges());
    // A later save still fails, and keeps saying so.
    store.SetString("PreferencesData", Record(2));
    EXPECT_THROW(store.Save(), std::runtime_error);
    EXPECT_EQ(store.GetSaveProblem(), SettingsStore::SaveProblem::DiskFull);
    // Nothing committed is lost.
    disk.freeBytes = -1;
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"PreferencesData", Record(1)}}));

    store.Save();
    EXPECT_EQ(store.GetSaveProblem(), SettingsStore::SaveProblem::None);
    EXPECT_TRUE(store.GetSaveFailure().empty());
    const auto rows = ReadTable(file);
    EXPECT_EQ(rows.at("PreferencesData"), Record(2));
    EXPECT_EQ(rows.at("key39"), Record(39));
}

TEST_F(SettingsStoreDiskTest, FailingSyncsAreReportedAndSavingResumesAfterThem) {
    FaultyDisk disk;
    SettingsStore store(file);
    disk.failSyncs = true;
    int failedAt = -1;
    for (int i = 0; i < 60 && failedAt < 0; ++i) {
        store.SetString("PreferencesData", Record(i));
        try {
            store.Save();
        } catch (const std::runtime_error& e) {
            failedAt = i;
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    // Within a few commits, not never.
    ASSERT_GE(failedAt, 0);
    EXPECT_LT(failedAt, 20);
    EXPECT_EQ(store.GetSaveProblem(), SettingsStore::SaveProblem::WriteError);
    EXPECT_NE(store.GetSaveFailure().find("I/O error"), std::string::npos) << store.GetSaveFailure();

    disk.failSyncs = false;
    store.SetString("PreferencesData", Record(1000));
    store.Save();
    EXPECT_EQ(store.GetSaveProblem(), SettingsStore::SaveProblem::None);
    EXPECT_EQ(ReadTable(file).at("PreferencesData"), Record(1000));
}

// A trigger the start-up check could not meet (it fires for a key written later only): the file
// refuses saves; the second refusal in a row sets it aside and everything goes to a fresh file.
TEST_F(SettingsStoreDiskTest, AFileThatRefusesCommitsTwiceIsMovedAsideAndNothingIsLost) {
    SettingsStore store(file, {"PreferencesData"});
    store.SetString("PreferencesData", Record(1));
    store.Save();
    ExecOn(file, "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key LIKE '%.broken' "
                 "BEGIN SELECT RAISE(ABORT, 'no backups here'); END");
    store.SetString("PreferencesData.broken", "old text");
    EXPECT_THROW(store.Save(), std::runtime_error);
    EXPECT_EQ(store.GetSaveProblem(), SettingsStore::SaveProblem::WriteError);
    EXPECT_FALSE(store.GetMovedAside().has_value());

    store.SetString("PreferencesData", Record(2));
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(store.Save());
    const std::string line = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find("no backups here"), std::string::npos) << line;
    ASSERT_EQ(store.GetMovedAside(), fs::path(file.string() + ".broken")) << line;
    EXPECT_NE(line.find(store.GetMovedAside()->string()), std::string::npos) << line;
    EXPECT_EQ(store.GetSaveProblem(), SettingsStore::SaveProblem::None);
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"PreferencesData", Record(2)},
                                                                   {"PreferencesData.broken", "old text"}}));
    EXPECT_EQ(ReadTable(file.string() + ".broken").at("PreferencesData"), Record(1));
}

} // namespace
