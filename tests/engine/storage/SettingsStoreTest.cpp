/*
 * Drives a key-value settings store backed by an SQLite file and checks it from two sides: what
 * the store's own getters answer and what a separate connection finds on disk. A typical test
 * opens the store in a temporary folder, stages changes, then saves, abandons, rolls back or loses
 * them, and compares memory with the file. Staged changes show in the getters at once, while the
 * file keeps the last commit. Several tests read the file just after an inner scope ends and rely
 * on the store's destructor having saved, so those braces are part of the check.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "TempFolder.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

using storetest::ExecOn;
using storetest::ReadBytes;
using storetest::ReadTable;
using storetest::WriteBytes;

// The members must stay in this order: default initializers run in declaration order, and each
// path is built from the member before it. GoogleTest makes a new fixture for each test, so no
// test sees another's file.
struct SettingsStoreTest : ::testing::Test {
    testing_support::TempFolder folder{"settings"};
    fs::path dir = folder.Path();
    fs::path file = SettingsStore::PathIn(dir);

    // Opening, with the file's permissions set to `mode`, must fail with one line naming the file
    // and leave the file exactly as it was.
    void ExpectRefusedAndUntouched(const std::string& reason,
                                   fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
        // The bytes are read before the mode changes, because under `none` the stream would not
        // open and ReadBytes would return an empty string.
        const std::string before = ReadBytes(file);
        fs::permissions(file, mode);
        // Counting the entries catches a stray file, such as an SQLite journal, that a refused
        // opening leaves beside the settings file.
        const auto entriesBefore = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
        try {
            // The constructor itself has to throw; a store that opens and fails only at its first
            // save does not pass.
            SettingsStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        // Access comes back before the second read, which would otherwise see nothing. It also
        // lets a caller run this helper again on the same file with another mode.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        // Comparing inside EXPECT_TRUE keeps the raw database bytes out of the failure message,
        // where EXPECT_EQ would print them.
        EXPECT_TRUE(ReadBytes(file) == before) << "the file changed";
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), entriesBefore);
    }
};

TEST_F(SettingsStoreTest, ValuesSurviveClosingAndReopening) {
    {
        SettingsStore store(file);
        EXPECT_FALSE(store.HasKey("PreferencesData"));
        EXPECT_EQ(store.GetString("PreferencesData", "fallback"), "fallback");
        store.SetString("PreferencesData", R"({"Coins":300})");
        store.SetInt("count", -42);
        store.SetFloat("ratio", 0.1f);
        // This value lies near the smallest normal float, about 1.18e-38. Text with a fixed number
        // of decimals would lose it: std::to_string gives "-0.000000". The exact comparison after
        // reopening catches that.
        store.SetFloat("tiny", -3.4e-38f);
        EXPECT_EQ(store.GetString("PreferencesData"), R"({"Coins":300})");
    } // a clean exit saves
    SettingsStore store(file);
    EXPECT_TRUE(store.HasKey("PreferencesData"));
    EXPECT_EQ(store.GetString("PreferencesData"), R"({"Coins":300})");
    EXPECT_EQ(store.GetInt("count"), -42);
    EXPECT_EQ(store.GetFloat("ratio"), 0.1f);
    EXPECT_EQ(store.GetFloat("tiny"), -3.4e-38f);
    EXPECT_EQ(store.GetInt("PreferencesData", 9), 9); // not a number
    EXPECT_EQ(store.GetInt("missing", 5), 5);
}

TEST_F(SettingsStoreTest, ChangesNotSavedAreLostInACrash) {
    {
        SettingsStore store(file);
        store.SetString("level", "3");
        // This save fixes level=3 as the state that Abandon has to return to.
        store.Save();
        store.SetString("level", "4");
        store.SetString("coins", "900");
        store.DeleteKey("level");
        // Three changes are dropped here: level set to 4, coins added, level deleted. The getters
        // must fall back to the saved rows at once, and the destructor that follows must not write
        // the dropped changes after all.
        store.Abandon();
        EXPECT_EQ(store.GetString("level"), "3");
        EXPECT_FALSE(store.HasKey("coins"));
    }
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"level", "3"}}));
}

TEST_F(SettingsStoreTest, AKilledProcessKeepsWhatItSavedAndNothingElse) {
    // The fork comes before any store is opened, since an SQLite connection must not be carried
    // across a fork. Parent and child each open their own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Never destroyed: the process is killed, so no exit save and no clean-up runs.
        auto* store = new SettingsStore(file);
        store->SetString("saved", "yes");
        store->Save();
        store->SetString("unsaved", "lost");
        // Overwriting a saved key tests more than adding a new one: the file must still say "yes"
        // although the child's memory already said "changed".
        store->SetString("saved", "changed");
        kill(getpid(), SIGKILL);
        _exit(1); // not reached
    }
    int status = 0;
    // Waiting first guarantees that the child is gone, and its file locks with it, before the
    // parent opens the same file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If the child had ended in another way, its exit path might have saved or cleaned up, and the
    // checks below would prove nothing about a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    SettingsStore store(file);
    EXPECT_EQ(store.GetString("saved"), "yes");
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(SettingsStoreTest, SaveWritesEveryPendingChangeInOneGo) {
    {
        SettingsStore store(file);
        store.SetString("x", "1");
        store.SetString("y", "2");
    }
    SettingsStore store(file);
    store.SetString("a", "new");
    store.SetString("y", "changed");
    store.DeleteKey("x");
    EXPECT_TRUE(store.HasPendingChanges());
    // An insert, an update and a delete are pending, yet another connection still sees x=1 and
    // y=2. The save then turns these rows into a=new and y=changed.
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"x", "1"}, {"y", "2"}}));
    store.Save();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"a", "new"}, {"y", "changed"}}));
}

TEST_F(SettingsStoreTest, ATransactionTurnsItsSavesIntoOneCommit) {
    SettingsStore store(file);
    // Only differences from this count are compared, so commits made while opening the store do
    // not matter.
    const long commitsBefore = store.GetCommitCount();
    {
        SettingsStore::Transaction outer(store);
        store.SetString("coins", "293");
        store.Save();
        {
            SettingsStore::Transaction inner(store);
            store.SetString("upgrade", "1");
            store.Save();
            inner.Commit(); // an inner commit only closes its own scope
        }
        store.SetString("progress", "0.5"); // never saved on its own: the commit carries it
        EXPECT_TRUE(store.IsInTransaction());
        // Two Save calls and the inner Commit have run, but nothing is on disk yet, while the
        // store's own getter already answers 293.
        EXPECT_TRUE(ReadTable(file).empty());
        EXPECT_EQ(store.GetString("coins"), "293");
        outer.Commit();
        outer.Commit(); // twice does nothing
        EXPECT_FALSE(store.IsInTransaction());
    }
    // Two saves, one inner commit, two outer commits and the end of the outer scope add up to a
    // single real commit.
    EXPECT_EQ(store.GetCommitCount(), commitsBefore + 1);
    EXPECT_EQ(ReadTable(file),
              (std::map<std::string, std::string>{{"coins", "293"}, {"progress", "0.5"}, {"upgrade", "1"}}));

    {
        SettingsStore::Transaction scope(store); // the end of the scope commits too
        store.SetString("coins", "286");
        store.Save();
    }
    EXPECT_EQ(ReadTable(file).at("coins"), "286");
    EXPECT_EQ(store.GetCommitCount(), commitsBefore + 2);
}

TEST_F(SettingsStoreTest, ATransactionLeftByAnExceptionTakesBackItsChangesAndTellsTheListeners) {
    SettingsStore store(file);
    store.SetString("coins", "300");
    store.Save();
    store.SetString("music", "off"); // pending from before the transaction: not its to take back
    int rollbacks = 0;
    std::string coinsSeen;
    // The listener reads the store from inside the callback, so it shows the order: the old values
    // must be back before listeners run. It has to see 300, not 200.
    const int id = store.AddRollbackListener([&] {
        ++rollbacks;
        coinsSeen = store.GetString("coins");
    });
    try {
        SettingsStore::Transaction transaction(store);
        store.SetString("coins", "200");
        store.SetString("owned", "[7]");
        store.DeleteKey("music");
        // Saving inside the transaction does not protect these changes; the exception still takes
        // them back.
        store.Save();
        throw std::runtime_error("the purchase failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(store.IsInTransaction());
    EXPECT_EQ(rollbacks, 1);
    EXPECT_EQ(coinsSeen, "300");
    EXPECT_EQ(store.GetString("coins"), "300");
    EXPECT_FALSE(store.HasKey("owned"));
    // The value "off" had never reached the file when the transaction deleted it. The rollback
    // therefore has to restore the pending changes as they stood at the start, not just reread the
    // saved rows.
    EXPECT_EQ(store.GetString("music"), "off");
    // The next, unrelated commit carries none of the half-done action.
    store.SetString("sound", "on");
    store.Save();
    EXPECT_EQ(ReadTable(file),
              (std::map<std::string, std::string>{{"coins", "300"}, {"music", "off"}, {"sound", "on"}}));

    // An inner transaction left by an exception that the outer one catches takes back only its own.
    {
        SettingsStore::Transaction outer(store);
        store.SetString("coins", "250");
        try {
            SettingsStore::Transaction inner(store);
            store.SetString("coins", "150");
            store.DeleteAll();
            throw std::runtime_error("inner");
        } catch (const std::runtime_error&) {
        }
        // The inner scope set coins to 150 and then deleted everything. Its rollback returns to
        // the state at its own start, 250, and not to the 300 in the file. The outer scope ends
        // normally, because the exception was caught inside it, and so commits 250.
        EXPECT_EQ(store.GetString("coins"), "250");
        EXPECT_EQ(store.GetString("sound"), "on");
    }
    // The inner rollback notifies the listeners too, although the outer transaction goes on to
    // commit.
    EXPECT_EQ(rollbacks, 2);
    EXPECT_EQ(ReadTable(file).at("coins"), "250");
    store.RemoveRollbackListener(id);
    try {
        SettingsStore::Transaction transaction(store);
        throw std::runtime_error("no listener left");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rollbacks, 2);
}

TEST_F(SettingsStoreTest, AFailedSaveWritesNothingAndKeepsTheChanges) {
    {
        SettingsStore store(file);
        store.SetString("old", "kept");
    }
    SettingsStore store(file);
    // Another connection makes the last write of the batch fail.
    ExecOn(file, "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'zzz' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store.SetString("a", "1");
    store.SetString("b", "2");
    store.DeleteKey("old");
    // This key is both the last one set and the last in sort order, so in either order a and b are
    // written before the failure.
    store.SetString("zzz", "3");
    try {
        store.Save();
        ADD_FAILURE() << "saved";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
    }
    // RAISE(ABORT) undoes only the failing statement and leaves the earlier ones in the open
    // SQLite transaction. The old row can survive alone only if the whole batch is rolled back.
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"old", "kept"}}));
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(store.GetString("a"), "1");

    ExecOn(file, "DROP TRIGGER refuse");
    // The changes are not staged again: the same pending batch, delete included, must go through
    // once the trigger is gone.
    store.Save();
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"zzz", "3"}}));
}

TEST_F(SettingsStoreTest, DeletesOneKeyOrAll) {
    {
        SettingsStore store(file);
        store.SetString("a", "1");
        store.SetString("b", "2");
        store.SetString("c", "3");
        store.Save();
        store.DeleteKey("a");
        store.DeleteKey("never there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetString("a", "gone"), "gone");
        // b is already saved as 2. The delete must remove that row, not merely cancel the pending
        // "two", or b=2 would reappear in the file.
        store.SetString("b", "two");
        store.DeleteKey("b"); // a pending set, then its delete
    }
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"c", "3"}}));
    {
        SettingsStore store(file);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("c"));
        store.Abandon();
        EXPECT_EQ(store.GetString("c"), "3");
        store.DeleteAll();
        // Order counts here: a key set after DeleteAll must outlive the wipe, so the file ends
        // with d alone.
        store.SetString("d", "4");
    }
    EXPECT_EQ(ReadTable(file), (std::map<std::string, std::string>{{"d", "4"}}));
}

TEST_F(SettingsStoreTest, QuotesAndSqlTextRoundTrip) {
    // Strings with an embedded nul are built with an explicit length, 10 and 3 bytes, because
    // construction from a bare literal would stop at the nul. They pass only if keys and values
    // are bound and read by length.
    const std::map<std::string, std::string> values{
        {"'", "\""},
        {"it's", "say \"hi\""},
        {"x'); DROP TABLE settings; --", "' OR '1'='1"},
        {"%_*?[]\\", "\\0 \\n"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"", "empty key"},
        {"empty value", ""},
        {"İstanbul ✓", "{\"Coins\":1}\n"},
        {"long", std::string(100000, 'x')},
    };
    {
        SettingsStore store(file);
        for (const auto& [key, value] : values) {
            store.SetString(key, value);
        }
    }
    EXPECT_EQ(ReadTable(file), values);
    SettingsStore store(file);
    for (const auto& [key, value] : values) {
        // No entry has "missing" as its value, so a lost key cannot pass for a stored one.
        EXPECT_EQ(store.GetString(key, "missing"), value) << key;
    }
}

TEST_F(SettingsStoreTest, CreatesMissingFolders) {
    const fs::path nested = dir / "a" / "b" / "settings.sqlite";
    {
        SettingsStore store(nested);
        store.SetString("k", "v");
    }
    EXPECT_EQ(ReadTable(nested).at("k"), "v");
    // The saves are the player's alone, whatever the umask lets others read.
    for (const fs::path& folder : {dir / "a", dir / "a" / "b"}) {
        // The mask drops the set-id and sticky bits, since a set-group-id bit can be inherited
        // from the parent folder. What remains must be exactly 0700.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    }
}

TEST_F(SettingsStoreTest, AFileWeMayNotReadOrWriteIsRefusedAndLeftAlone) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    {
        SettingsStore store(file);
        store.SetString("coins", "300");
    }
    // The two modes fail at different points: with `none` the file cannot even be read, while with
    // `owner_read` it can be read but not written, which must be noticed at opening.
    ExpectRefusedAndUntouched("Permission denied", fs::perms::none);
    ExpectRefusedAndUntouched("cannot be written", fs::perms::owner_read);
    EXPECT_EQ(ReadTable(file).at("coins"), "300");
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileIsRefused) {
    fs::create_directory(file);
    EXPECT_THROW(SettingsStore store(file), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(file));
}

} // namespace
