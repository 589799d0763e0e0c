/*
 * Checks how the fall object's progress record is loaded, saved and recovered when its text is
 * bad. The saver writes the state as JSON under one key of a SettingsStore, and reads it back over
 * the values already in the object it is given. Tests that care about the disk open a second store
 * on the same file. The transaction test also puts a PreferencesManager on the same store, so that
 * one commit or one rollback covers both records.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"
#include "game/save/FallObjectInitialStateSaver.h"
#include "game/save/PreferencesData.h"
#include "game/save/PreferencesManager.h"

namespace {

using game::FallObjectInitialState;
using game::FallObjectInitialStateSaver;

constexpr const char* KEY = "fallObjectInitialState";

class FallObjectInitialStateSaverTest : public ::testing::Test {
protected:
    // The order of these members matters: the store opens a file inside dir and the saver works on
    // the store, so they are built in this order and destroyed in reverse.
    testing_support::TestDataDir dir;
    engine::SettingsStore store{dir.Settings()};
    FallObjectInitialStateSaver saver{store};
};

TEST_F(FallObjectInitialStateSaverTest, FirstLoadStoresTheComponentsValues) {
    FallObjectInitialState state;
    state.ballCount = 4; // the scene's own starting value counts as first-run
    saver.LoadFallObjectInitialState(state);
    ASSERT_TRUE(store.HasKey(KEY));
    FallObjectInitialState read;
    read.ReadJson(store.GetString(KEY));
    EXPECT_EQ(read.ballCount, 4);
    EXPECT_EQ(read.hasProductSaveDataList, (std::vector<game::HasProductSaveData>{{0}}));
    EXPECT_EQ(read.usedFallObjectSkinIndex, 0);
}

TEST_F(FallObjectInitialStateSaverTest, LoadReadsWhatWasSavedAndAbsentKeysKeepTheComponentsValues) {
    FallObjectInitialState saved;
    saved.fakeMass = 4.4f;
    saved.currentIncomeMultiplier = 1.1f;
    saver.SaveFallObjectInitialState(saved);
    FallObjectInitialState loaded;
    saver.LoadFallObjectInitialState(loaded);
    EXPECT_EQ(loaded.fakeMass, 4.4f);
    EXPECT_EQ(loaded.currentIncomeMultiplier, 1.1f);

    // Holds fakeMass alone. The load must take 2 from the text and leave the 0.75 set below as it
    // is, not reset it to a default.
    store.SetString(KEY, "{\"fakeMass\":2}");
    FallObjectInitialState partial;
    partial.progressNewFallObjectSkin = 0.75f;
    saver.LoadFallObjectInitialState(partial);
    EXPECT_EQ(partial.fakeMass, 2.0f);
    EXPECT_EQ(partial.progressNewFallObjectSkin, 0.75f);
}

// A progress save is a commit of its own: no change of the record waits for another record's
// write. Inside a transaction it goes with the transaction's one commit; a transaction left by an
// exception takes it back.
TEST_F(FallObjectInitialStateSaverTest, SavingCommitsAtOnceOrWithItsTransaction) {
    FallObjectInitialState state;
    state.speed = 3.0f;
    saver.SaveFallObjectInitialState(state);
    EXPECT_FALSE(store.HasPendingChanges());
    FallObjectInitialState read;
    // Read through a new store, so this shows the value in the file and not the one in memory.
    read.ReadJson(engine::SettingsStore(dir.Settings()).GetString(KEY));
    EXPECT_EQ(read.speed, 3.0f);

    game::PreferencesManager preferences(store);
    const long commits = store.GetCommitCount();
    {
        // From here until the end of the block, writes to either record are held back; the commit
        // happens when this object is destroyed.
        auto transaction = saver.BeginTransaction();
        preferences.IncreaseCoins(-10);
        state.speed = 4.0f;
        saver.SaveFallObjectInitialState(state);
        EXPECT_EQ(store.GetCommitCount(), commits);
    }
    EXPECT_EQ(store.GetCommitCount(), commits + 1);
    read.ReadJson(engine::SettingsStore(dir.Settings()).GetString(KEY));
    EXPECT_EQ(read.speed, 4.0f);

    try {
        auto transaction = saver.BeginTransaction();
        // The first transaction took the coins from 300 to 290. This one makes them 280 in memory,
        // and the exception must bring them back to 290.
        preferences.IncreaseCoins(-10);
        state.speed = 5.0f;
        saver.SaveFallObjectInitialState(state);
        throw std::runtime_error("the upgrade failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(preferences.GetCoins(), 290) << "the record in memory is taken back with the store's";
    // If the abandoned values were still waiting in the store, this write would carry them to
    // disk, so the file is read only after it.
    preferences.SetMusic(false); // the next, unrelated commit
    engine::SettingsStore reopened(dir.Settings());
    read.ReadJson(reopened.GetString(KEY));
    EXPECT_EQ(read.speed, 4.0f);
    const auto stored = game::PreferencesData::FromJson(reopened.GetString(game::PreferencesManager::KEY));
    EXPECT_EQ(stored.Coins, 290);
    EXPECT_FALSE(stored.Music);
}

TEST_F(FallObjectInitialStateSaverTest, BrokenRecordsFallBackKeepABackupAndAreReplaced) {
    // Covers text that is no JSON, roots that are no object, and fields of the wrong type. In the
    // last one fakeMass is valid, so it shows that a record is rejected as a whole: the 5 must not
    // remain beside default values.
    const char* broken[] = {"}{",
                            "[]",
                            "\"text\"",
                            "{\"ballCount\":\"two\"}",
                            "{\"hasProductSaveDataList\":{}}",
                            "{\"fakeMass\":5,\"setMassForBreakableObject\":\"yes\"}"};
    for (const char* text : broken) {
        // Also removes the previous round's backup, so each text can be expected under the same
        // ".broken" key.
        store.DeleteAll();
        store.SetString(KEY, text);
        FallObjectInitialState state;
        ::testing::internal::CaptureStderr();
        saver.LoadFallObjectInitialState(state);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(state.ToJson(), FallObjectInitialState{}.ToJson()) << text;
        EXPECT_EQ(store.GetString(KEY), FallObjectInitialState{}.ToJson()) << text;
        EXPECT_EQ(store.GetString("fallObjectInitialState.broken"), text);
        // One line per broken record, counted by its line break.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

TEST_F(FallObjectInitialStateSaverTest, LaterSavesNeverOverwriteABackup) {
    store.SetString(KEY, "broken");
    FallObjectInitialState state;
    ::testing::internal::CaptureStderr();
    saver.LoadFallObjectInitialState(state);
    (void)::testing::internal::GetCapturedStderr();
    state.fakeMass = 9.0f;
    saver.SaveFallObjectInitialState(state);
    // By now the key holds a valid record again, so this second load has nothing to back up and
    // must create no ".broken.2".
    saver.LoadFallObjectInitialState(state);
    EXPECT_EQ(store.GetString("fallObjectInitialState.broken"), "broken");
    EXPECT_FALSE(store.HasKey("fallObjectInitialState.broken.2"));
}

} // namespace
