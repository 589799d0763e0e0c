/*
 * Tests how a preferences manager loads, repairs and writes the one JSON record it keeps in a
 * settings store. Loading happens in the constructor, so a test puts any text it needs into the
 * store first, then builds a manager and compares its getters with what has reached the file. The
 * file is read through a second store on the same path, so values held only in the first store's
 * memory do not count. PreferencesData::FromJson acts as a plain reader here: it returns
 * out-of-range numbers as stored, while the manager brings them into range on load.
 */
#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.h"
#include "game/TestDataDir.h"
#include "game/save/PreferencesManager.h"

namespace {

using game::PreferencesData;
using game::PreferencesManager;

// Spelled out instead of taken from PreferencesManager::KEY, so a renamed key makes these tests
// fail. Records already stored would not be found under a new name.
constexpr const char* KEY = "PreferencesData";
// Compared as exact text, so key order, spacing and number form all count. A new field or a
// changed default in PreferencesData has to be carried over to here.
constexpr const char* FIRST_RUN =
    "{\"Music\":true,\"Sound\":true,\"Vibration\":true,\"LevelIndex\":1,\"Coins\":300,"
    "\"IsFirstRun\":true,\"IsShowRatePopup\":false,\"PlayCount\":0,\"AdTimeIndex\":0,"
    "\"LevelFailCounter\":0,\"DailyRewardDay\":0,\"DailyRewardStreak\":0}";

class PreferencesManagerTest : public ::testing::Test {
protected:
    // What another process would read from the file now.
    std::string StoredOnDisk(const std::string& key = KEY) {
        engine::SettingsStore reader(dir.Settings());
        // The marker tells a missing key from one stored with an empty text.
        return reader.GetString(key, "<absent>");
    }

    // Declared before the store, which takes its path from it. Members are destroyed in reverse
    // order, so the directory object also outlives the store.
    testing_support::TestDataDir dir;
    engine::SettingsStore store{dir.Settings()};
};

TEST_F(PreferencesManagerTest, FirstStartWritesTheFirstRunRecordAtOnce) {
    // No setter or Save follows: the constructor alone has to put the record into the file.
    PreferencesManager manager(store);
    EXPECT_EQ(manager.GetData(), PreferencesData{});
    EXPECT_EQ(StoredOnDisk(), FIRST_RUN);
}

TEST_F(PreferencesManagerTest, ARecordLackingAKeyLoadsItsFirstRunValueAndIsRewrittenWhole) {
    // Six of the twelve keys are missing, among them Sound and LevelFailCounter.
    store.SetString(KEY,
                    "{\"Music\":false,\"LevelIndex\":8,\"Coins\":55,\"IsFirstRun\":false,\"PlayCount\":9,"
                    "\"AdTimeIndex\":2}");
    store.Save();
    PreferencesManager manager(store);
    EXPECT_EQ(manager.GetLevelFailCounter(), 0);
    EXPECT_EQ(manager.GetLevelIndex(), 8);
    EXPECT_FALSE(manager.GetMusic());
    // The six stored values stay as they were, and the six absent ones come in with their
    // first-run values at their usual places in the key order.
    EXPECT_EQ(StoredOnDisk(),
              "{\"Music\":false,\"Sound\":true,\"Vibration\":true,\"LevelIndex\":8,\"Coins\":55,"
              "\"IsFirstRun\":false,\"IsShowRatePopup\":false,\"PlayCount\":9,\"AdTimeIndex\":2,"
              "\"LevelFailCounter\":0,\"DailyRewardDay\":0,\"DailyRewardStreak\":0}");
}

// Level numbers start at 1: the level loader indexes its table with (LevelIndex - 1) mod N.
TEST_F(PreferencesManagerTest, LevelIndexNeverGoesBelowOneAndPlayCountNeverBelowZero) {
    PreferencesManager manager(store);
    manager.SetLevelIndex(-5);
    EXPECT_EQ(manager.GetLevelIndex(), 1);
    manager.SetLevelIndex(0);
    EXPECT_EQ(manager.GetLevelIndex(), 1);
    manager.SetPlayCount(-1);
    EXPECT_EQ(manager.GetPlayCount(), 0);
    EXPECT_EQ(PreferencesData::FromJson(StoredOnDisk()).LevelIndex, 1);
    EXPECT_EQ(PreferencesData::FromJson(StoredOnDisk()).PlayCount, 0);
    // The setter has a floor but no ceiling; the upper limit of 1000000 is applied when a manager
    // loads the record.
    manager.SetLevelIndex(2147483647);
    EXPECT_EQ(PreferencesData::FromJson(StoredOnDisk()).LevelIndex, 2147483647);
    // The other counters are stored as given.
    manager.SetAdTimeIndex(-3);
    manager.SetLevelFailCounter(-4);
    EXPECT_EQ(PreferencesData::FromJson(StoredOnDisk()).AdTimeIndex, -3);
    EXPECT_EQ(PreferencesData::FromJson(StoredOnDisk()).LevelFailCounter, -4);
}

TEST_F(PreferencesManagerTest, SpendingHasNoFloorAndEveryCoinChangeIsWritten) {
    PreferencesManager manager(store);
    // The first-run balance is 300, so this leaves 300 - 270 = 30, and the next step 30 - 50 =
    // -20.
    manager.IncreaseCoins(-270);
    EXPECT_EQ(manager.GetCoins(), 30);
    manager.IncreaseCoins(-50);
    EXPECT_EQ(manager.GetCoins(), -20);
    EXPECT_EQ(PreferencesData::FromJson(StoredOnDisk()).Coins, -20);
}

TEST_F(PreferencesManagerTest, CoinsSaturateInsteadOfWrapping) {
    PreferencesManager manager(store);
    // 300 + 2147483647 is more than an int can hold, so the balance stops at the largest int.
    // Plain int addition would overflow, which is undefined behaviour.
    manager.IncreaseCoins(2147483647);
    EXPECT_EQ(manager.GetCoins(), 2147483647);
    // From 2147483647 the three steps give 0, then -2147483647, then a sum below the smallest int,
    // which is held at -2147483648.
    manager.IncreaseCoins(-2147483647);
    manager.IncreaseCoins(-2147483647);
    manager.IncreaseCoins(-2147483647);
    // Written as a subtraction because the literal 2147483648 does not fit an int.
    EXPECT_EQ(manager.GetCoins(), -2147483647 - 1);
}

TEST_F(PreferencesManagerTest, AStoredLevelIndexBelowOneIsReadAsOneAndRewritten) {
    for (const char* stored : {"0", "-1", "-2147483648"}) {
        SCOPED_TRACE(stored);
        // The valid Coins value shows that repairing one field does not reset the others.
        store.SetString(KEY, std::string("{\"LevelIndex\":") + stored + ",\"Coins\":77}");
        store.Save();
        // Built anew for each text, because the record is read and repaired in the constructor.
        PreferencesManager manager(store);
        EXPECT_EQ(manager.GetLevelIndex(), 1);
        EXPECT_EQ(manager.GetCoins(), 77);
        EXPECT_EQ(PreferencesData::FromJson(StoredOnDisk()).LevelIndex, 1);
    }
}

// The setters never store a negative level, play count or balance; a stored text that holds one
// (an edit, an older version) is read the same way and rewritten.
TEST_F(PreferencesManagerTest, NegativeStoredCoinsAndPlayCountAreReadAsZeroAndRewritten) {
    struct Case {
        const char* stored;
        int coins;
        int playCount;
        int levelIndex;
    };
    const Case cases[] = {
        {"{\"Coins\":-20,\"PlayCount\":4,\"LevelIndex\":6}", 0, 4, 6},
        {"{\"Coins\":55,\"PlayCount\":-1,\"LevelIndex\":6}", 55, 0, 6},
        {"{\"Coins\":-2147483648,\"PlayCount\":-2147483648,\"LevelIndex\":-7}", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string stored = c.stored;
        // Puts two more fields in front of the closing brace, so "...6}" becomes
        // "...6,"AdTimeIndex":-3,"LevelFailCounter":-4}". The leading comma needs a case text that
        // already holds at least one field.
        stored.insert(stored.size() - 1, ",\"AdTimeIndex\":-3,\"LevelFailCounter\":-4");
        store.SetString(KEY, stored);
        store.Save();
        PreferencesManager manager(store);
        EXPECT_EQ(manager.GetCoins(), c.coins);
        EXPECT_EQ(manager.GetPlayCount(), c.playCount);
        EXPECT_EQ(manager.GetLevelIndex(), c.levelIndex);
        // FromJson applies no ranges, so the repaired numbers seen here were really written to the
        // file.
        const PreferencesData onDisk = PreferencesData::FromJson(StoredOnDisk());
        EXPECT_EQ(onDisk.Coins, c.coins);
        EXPECT_EQ(onDisk.PlayCount, c.playCount);
        EXPECT_EQ(onDisk.LevelIndex, c.levelIndex);
        // The counters have ranges too: neither is ever below 0.
        EXPECT_EQ(onDisk.AdTimeIndex, 0);
        EXPECT_EQ(onDisk.LevelFailCounter, 0);
    }
}

// A clean exit saves nothing more, so the flags too must reach the file when they change.
TEST_F(PreferencesManagerTest, FlagChangesAreWrittenAtOnce) {
    // The member pointer lets one loop check the same field twice, in the manager's data and in
    // the record read back from the file. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* name;
        void (*change)(PreferencesManager&);
        bool PreferencesData::*field;
        bool expected;
    };
    const Case cases[] = {
        {"ClaimFirstRun", [](PreferencesManager& m) { m.ClaimFirstRun(); }, &PreferencesData::IsFirstRun,
         false},
        {"SetIsFirstRun", [](PreferencesManager& m) { m.SetIsFirstRun(false); }, &PreferencesData::IsFirstRun,
         false},
        {"SetIsShowRatePopup", [](PreferencesManager& m) { m.SetIsShowRatePopup(true); },
         &PreferencesData::IsShowRatePopup, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would start from the first one's record, where IsFirstRun
        // is already false, and its setter would prove nothing.
        store.DeleteAll();
        store.Save();
        PreferencesManager manager(store);
        // Each expected value differs from the first-run one, so with this starting point a later
        // match means that the change was written.
        ASSERT_EQ(StoredOnDisk(), FIRST_RUN);
        c.change(manager);
        EXPECT_EQ(manager.GetData().*c.field, c.expected);
        EXPECT_EQ(PreferencesData::FromJson(StoredOnDisk()).*c.field, c.expected);
    }
}

TEST_F(PreferencesManagerTest, EverySavingSetterWritesTheStore) {
    PreferencesManager manager(store);
    manager.SetMusic(false);
    EXPECT_FALSE(PreferencesData::FromJson(StoredOnDisk()).Music);
    manager.SetSound(false);
    EXPECT_FALSE(PreferencesData::FromJson(StoredOnDisk()).Sound);
    manager.SetVibration(false);
    EXPECT_FALSE(PreferencesData::FromJson(StoredOnDisk()).Vibration);
    manager.SetIsFirstRun(false);
    // Here Save is called explicitly; FlagChangesAreWrittenAtOnce checks the same setter without
    // it.
    manager.Save();
    EXPECT_FALSE(PreferencesData::FromJson(StoredOnDisk()).IsFirstRun);
}

TEST_F(PreferencesManagerTest, ResetBringsBackTheFirstRunRecordAndWritesIt) {
    PreferencesManager manager(store);
    manager.IncreaseCoins(1000);
    manager.SetLevelIndex(12);
    manager.ClaimFirstRun();
    // By now the record holds 1300 coins, level 12 and a claimed first run, so all three have to
    // go back.
    manager.Reset();
    EXPECT_EQ(manager.GetCoins(), 300);
    EXPECT_EQ(manager.GetLevelIndex(), 1);
    EXPECT_EQ(StoredOnDisk(), FIRST_RUN);
}

TEST_F(PreferencesManagerTest, ValuesSurviveARestart) {
    {
        PreferencesManager manager(store);
        manager.SetLevelIndex(23);
        manager.IncreaseCoins(17);
    }
    store.Abandon(); // as if the process were killed right after the last write
    PreferencesManager again(store);
    EXPECT_EQ(again.GetLevelIndex(), 23);
    EXPECT_EQ(again.GetCoins(), 317);
}

// Each kind of unreadable text: kept under a backup key, first-run values, the record rewritten,
// and one line on standard error.
TEST_F(PreferencesManagerTest, BrokenRecordsFallBackAndKeepABackup) {
    // Three levels of failure: text that is not JSON, JSON that is not an object, and an object
    // whose field has the wrong type or a fraction where a whole number belongs.
    const char* broken[] = {
        "garbage{", "[1,2,3]", "42", "{\"Coins\":\"many\"}", "{\"Music\":1}", "{\"LevelIndex\":1.5}"};
    for (const char* text : broken) {
        // Also removes the backup of the previous round; otherwise this text would go to a
        // numbered key such as "PreferencesData.broken.2".
        store.DeleteAll();
        store.SetString(KEY, text);
        store.Save();
        ::testing::internal::CaptureStderr();
        // Has to stand between starting and ending the capture, since the constructor is what
        // reports the broken record.
        PreferencesManager manager(store);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(manager.GetData(), PreferencesData{}) << text;
        EXPECT_EQ(StoredOnDisk(), FIRST_RUN) << text;
        EXPECT_EQ(StoredOnDisk("PreferencesData.broken"), text);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("PreferencesData.broken"), std::string::npos) << errors;
    }
}

TEST_F(PreferencesManagerTest, LaterSavesNeverOverwriteABackup) {
    store.SetString(KEY, "first broken");
    store.Save();
    ::testing::internal::CaptureStderr();
    {
        PreferencesManager manager(store);
        // Both calls rewrite the main record, and neither may touch the backup made by the
        // constructor.
        manager.IncreaseCoins(5);
        manager.Reset();
    }
    // Broken again later: the new text goes to a new backup key, the first one stays.
    store.SetString(KEY, "second broken");
    store.Save();
    PreferencesManager again(store);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_EQ(StoredOnDisk("PreferencesData.broken"), "first broken");
    // The first backup has no number, and the second one starts counting at 2.
    EXPECT_EQ(StoredOnDisk("PreferencesData.broken.2"), "second broken");
    EXPECT_EQ(StoredOnDisk(), FIRST_RUN);
}

} // namespace
