/*
 * Checks the backups made of records that can't be read: how they are numbered, how many stay and
 * what the line on standard error says. The first test reaches this through PreferencesManager,
 * whose constructor meets the broken text; the others call KeepBrokenRecord on a prepared store.
 * The key without a number counts as backup 1, and later ones carry their number as a suffix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"
#include "game/save/BrokenRecord.h"
#include "game/save/PreferencesManager.h"

namespace {

class BrokenRecordTest : public ::testing::Test {
protected:
    testing_support::TestDataDir dir;
    engine::SettingsStore store{dir.Settings()};
};

// A record that is broken again at every start (a bad edit, a faulty writer) must not fill the
// store without end: the newest 10 backups stay, numbered on, and the line says what went.
TEST_F(BrokenRecordTest, ThreeHundredRecoveriesKeepTheNewestTenBackups) {
    std::string lastLine;
    for (int start = 1; start <= 300; ++start) {
        // Broken anew in each round, because the manager's constructor replaces the record with a
        // readable one.
        store.SetString("PreferencesData", "broken " + std::to_string(start));
        store.Save();
        ::testing::internal::CaptureStderr();
        game::PreferencesManager manager(store);
        lastLine = ::testing::internal::GetCapturedStderr();
    }
    // A second store on the same file shows what was written out, not what the first one holds in
    // memory.
    engine::SettingsStore onDisk(dir.Settings());
    std::vector<std::string> expected;
    // Numbers run on from the highest and freed ones aren't used again, so backup n holds the text
    // of round n.
    for (int n = 291; n <= 300; ++n) {
        expected.push_back("PreferencesData.broken." + std::to_string(n));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(onDisk.GetKeysStartingWith("PreferencesData.broken"), expected);
    EXPECT_EQ(onDisk.GetString("PreferencesData.broken.300"), "broken 300");
    EXPECT_EQ(onDisk.GetString("PreferencesData.broken.291"), "broken 291");
    EXPECT_EQ(onDisk.GetKeysStartingWith("").size(), 11u); // the record itself and its backups
    EXPECT_EQ(std::count(lastLine.begin(), lastLine.end(), '\n'), 1) << lastLine;
    EXPECT_NE(lastLine.find("kept it under \"PreferencesData.broken.300\""), std::string::npos) << lastLine;
    // Before the last round the store holds 290 to 299; adding 300 makes eleven, so 290 goes.
    EXPECT_NE(lastLine.find("dropped the oldest backup \"PreferencesData.broken.290\" to keep the newest 10"),
              std::string::npos)
        << lastLine;
}

TEST_F(BrokenRecordTest, BackupsLeftByAnEarlierVersionAreCutToTheNewestTen) {
    // Twelve old backups and the new one make 13, so 1, 2 and 3 are dropped and 4 to 13 stay.
    store.SetString("K.broken", "1");
    for (int n = 2; n <= 12; ++n) {
        store.SetString("K.broken." + std::to_string(n), std::to_string(n));
    }
    // Keys of another form are not backups and are never dropped.
    store.SetString("K.broken.x", "not a backup");
    store.SetString("K.brokenish", "not a backup");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game::KeepBrokenRecord(store, "K", "13", "not valid JSON"), "K.broken.13");
    const std::string line = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(
        line.find("dropped the 3 oldest backups (\"K.broken\" to \"K.broken.3\") to keep the newest 10"),
        std::string::npos)
        << line;
    std::vector<std::string> kept;
    for (int n = 4; n <= 13; ++n) {
        kept.push_back("K.broken." + std::to_string(n));
    }
    kept.push_back("K.broken.x");
    kept.push_back("K.brokenish");
    // The keys are expected in text order, where "K.broken.10" comes before "K.broken.4", unlike
    // the order of the loop.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(store.GetKeysStartingWith("K.broken"), kept);
    EXPECT_EQ(store.GetString("K.broken.13"), "13");
}

// With 1 and 7 present the next number is 8, not the free 2, so a higher number means a newer
// backup. Three backups are under the limit, so nothing is dropped.
TEST_F(BrokenRecordTest, ANewBackupGoesAboveTheHighestEvenAfterAGap) {
    store.SetString("K.broken", "old");
    store.SetString("K.broken.7", "newer");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game::KeepBrokenRecord(store, "K", "newest", "not valid JSON"), "K.broken.8");
    const std::string line = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
    EXPECT_EQ(store.GetString("K.broken"), "old");
    EXPECT_EQ(store.GetString("K.broken.7"), "newer");
}

} // namespace
