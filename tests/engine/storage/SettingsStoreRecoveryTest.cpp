// A settings file the store cannot use is moved aside unchanged and the store starts afresh;
// a folder or path it cannot use is refused with a message that says why.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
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

// The members are initialised in this order and each path is derived from the one before it, so
// they cannot be rearranged.
struct SettingsStoreRecoveryTest : ::testing::Test {
    testing_support::TempFolder folder{"recovery"};
    fs::path dir = folder.Path();
    fs::path file = SettingsStore::PathIn(dir);

    // Opens the store on the file as it is now and expects it moved to `movedTo`, byte for byte,
    // with one line naming both paths and `reason`, and a fresh, working store in its place.
    void ExpectMovedAside(const std::string& reason, const fs::path& movedTo,
                          const std::vector<std::string>& keysToCheck = {}) {
        // The reference for both byte comparisons below, so it is read before a store can touch
        // the file.
        const std::string before = ReadBytes(file);
        ::testing::internal::CaptureStderr();
        {
            // The check and the move happen in the constructor. Capturing starts just before it
            // and ends just after, so the later save cannot add to the text.
            SettingsStore store(file, keysToCheck);
            const std::string line = ::testing::internal::GetCapturedStderr();
            // Leaves the method if the file was not moved there, since the checks below read the
            // moved file.
            ASSERT_EQ(store.GetMovedAside(), movedTo) << line;
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
            // The quotes matter: this path is a prefix of the moved one, so a search without them
            // would succeed on the moved path alone.
            EXPECT_NE(line.find("\"" + file.string() + "\""), std::string::npos) << line;
            EXPECT_NE(line.find("\"" + movedTo.string() + "\""), std::string::npos) << line;
            EXPECT_NE(line.find(reason), std::string::npos) << line;
            // Compared inside EXPECT_TRUE so that a mismatch does not print both files, which may
            // be megabytes long.
            EXPECT_TRUE(ReadBytes(movedTo) == before) << "the moved file changed";
            // Some of the rejected files hold this key in readable form; none of it may be carried
            // over into the fresh store.
            EXPECT_FALSE(store.HasKey("PreferencesData"));
            store.SetString("PreferencesData", "{\"Coins\":300}");
            store.Save();
        }
        // Compares the whole table, so a row left behind by the start-up check would show as well.
        EXPECT_EQ(ReadTable(file),
                  (std::map<std::string, std::string>{{"PreferencesData", "{\"Coins\":300}"}}));
        // The fresh file must pass the same opening that rejected the old one, and a second start
        // must leave the backup alone.
        SettingsStore reopened(file);
        EXPECT_FALSE(reopened.GetMovedAside().has_value());
        EXPECT_TRUE(ReadBytes(movedTo) == before) << "the moved file changed later";
    }
};

TEST_F(SettingsStoreRecoveryTest, AFileThatIsNotADatabaseIsMovedAside) {
    // An SQLite file begins with a fixed header, which this text lacks, so the first read already
    // fails.
    WriteBytes(file, "PreferencesData = {\"Coins\": 300}\n" + std::string(3000, 'z'));
    ExpectMovedAside("file is not a database", file.string() + ".broken");
}

TEST_F(SettingsStoreRecoveryTest, ADamagedDatabaseIsMovedAside) {
    // The printf call repeats one letter 900 times. With 200 such rows the values alone take
    // 180,000 bytes, some 44 pages of 4096.
    ExecOn(file, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                 "INSERT INTO settings SELECT 'key' || i, printf('%.*c', 900, 'v') FROM n;");
    std::string bytes = ReadBytes(file);
    // The loop below overwrites bytes up to 4 * 4096 = 16384, so the file must be longer than that
    // for the index to stay in range.
    ASSERT_GT(bytes.size(), 5u * 4096u);
    // Pages 2 to 4 hold the table's and its key's inner pages; the first page still reads.
    for (std::size_t i = 4096; i < 4u * 4096u; ++i) {
        // A fixed pattern makes the damage the same in every run: the byte at 4096 becomes 4096 *
        // 131 % 251 = 189.
        bytes[i] = static_cast<char>((i * 131u) % 251u);
    }
    WriteBytes(file, bytes);
    ExpectMovedAside("database disk image is malformed", file.string() + ".broken");
}

TEST_F(SettingsStoreRecoveryTest, ASettingsTableThatCannotBeUsedIsMovedAside) {
    struct Case {
        const char* schema;
        const char* reason;
    };
    constexpr const char* TABLE = "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                  "INSERT INTO settings VALUES('PreferencesData', '{\"Coins\":9}');";
    const std::string withTable = TABLE;
    // The cases below keep pointers into these strings, so the strings must live as long as the
    // array.
    const std::string noInsert =
        withTable + "CREATE TRIGGER t BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no inserts'); END";
    const std::string noUpdate =
        withTable + "CREATE TRIGGER t BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'no updates'); END";
    const std::string noDelete =
        withTable + "CREATE TRIGGER t BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'no deletes'); END";
    // RAISE(IGNORE) skips the row without an error, so the insert seems to succeed. Only reading
    // the value back shows that it was not kept.
    const std::string ignored =
        withTable + "CREATE TRIGGER t BEFORE INSERT ON settings BEGIN SELECT RAISE(IGNORE); END";
    // In the second case key has neither a primary key nor a unique constraint, so SQLite cannot
    // match an ON CONFLICT clause to it. In the CHECK case the stored '{}' is 2 characters long
    // and valid, while any value of 5 or more is refused.
    const Case cases[] = {
        // read, but of another shape
        {"CREATE TABLE settings(name TEXT, data BLOB); INSERT INTO settings VALUES('a', 'b')",
         "no column named key"},
        {"CREATE TABLE settings(key TEXT, value TEXT); INSERT INTO settings VALUES('a', 'b')", "ON CONFLICT"},
        {"CREATE TABLE t(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
         "CREATE VIEW settings AS SELECT key, value FROM t; INSERT INTO t VALUES('a', 'b')",
         "\"settings\" is a view, not a table"},
        // read well, but every save would fail or be lost
        {"CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL, owner TEXT NOT NULL);"
         "INSERT INTO settings VALUES('PreferencesData', '{}', 'me')",
         "NOT NULL constraint failed: settings.owner"},
        {"CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL CHECK(length(value) < 5));"
         "INSERT INTO settings VALUES('PreferencesData', '{}')",
         "CHECK constraint failed"},
        {noInsert.c_str(), "no inserts"},
        {noUpdate.c_str(), "no updates"},
        {noDelete.c_str(), "no deletes"},
        {ignored.c_str(), "does not keep what is written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schema);
        // The backup of the case before has to go, or this one would be moved to the next numbered
        // name instead of the plain one.
        for (const auto& entry : fs::directory_iterator(dir)) {
            fs::remove(entry.path());
        }
        ExecOn(file, c.schema); // a rollback-journal file: switching it to WAL would change its header
        ExpectMovedAside(c.reason, file.string() + ".broken");
    }
}

// Refusals that only some keys or long values meet: the start-up check writes record-sized values
// under the keys the game will write.
TEST_F(SettingsStoreRecoveryTest, ARefusalOfTheRealKeysOrOfLongValuesIsFoundAtStart) {
    constexpr const char* TABLE = "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                  "INSERT INTO settings VALUES('PreferencesData', '{\"Coins\":9}');";
    const std::string withTable = TABLE;
    // A short value written under a made-up key would pass all four. They refuse, in turn, an
    // update of one real key, an insert of the other, any inserted value over 2000 characters, and
    // a value of 4000 or more under the second key.
    const std::string cases[] = {
        withTable + "CREATE TRIGGER t BEFORE UPDATE ON settings WHEN NEW.key = 'PreferencesData' "
                    "BEGIN SELECT RAISE(ABORT, 'not this key'); END",
        withTable + "CREATE TRIGGER t BEFORE INSERT ON settings WHEN NEW.key = 'fallObjectInitialState' "
                    "BEGIN SELECT RAISE(ABORT, 'not this key'); END",
        withTable + "CREATE TRIGGER t BEFORE INSERT ON settings WHEN length(NEW.value) > 2000 "
                    "BEGIN SELECT RAISE(ABORT, 'too long'); END",
        "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL "
        "CHECK(key <> 'fallObjectInitialState' OR length(value) < 4000))",
    };
    for (const std::string& schema : cases) {
        SCOPED_TRACE(schema);
        for (const auto& entry : fs::directory_iterator(dir)) {
            fs::remove(entry.path());
        }
        ExecOn(file, schema.c_str());
        // The store cannot know the game's keys by itself; the ones listed here are what its check
        // writes under.
        ExpectMovedAside("", file.string() + ".broken", {"PreferencesData", "fallObjectInitialState"});
    }
}

// Files that are not our database: another program's tables, an empty file, a log that another
// database wrote beside ours. Each is moved aside with its log, never written.
TEST_F(SettingsStoreRecoveryTest, AFileThatIsNotOursIsMovedAsideWithItsLog) {
    // SQLite finds a database's write-ahead log by this name alone, so any file placed here is
    // taken for the log of the settings file.
    const fs::path log = file.string() + "-wal";
    const auto otherProgram = [&] {
        ExecOn(file, "CREATE TABLE accounts(id INTEGER PRIMARY KEY, name TEXT);"
                     "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('theirs')");
    };
    const auto empty = [&] { WriteBytes(file, ""); };
    // 17,000,000 bytes is just above the limit named in the message, 16 * 1024 * 1024 =
    // 16,777,216.
    const auto hugeValue = [&] {
        ExecOn(file, "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                     "INSERT INTO settings VALUES('PreferencesData', printf('%.*c', 17000000, 'x'))");
    };
    // Leaves a usable settings database with the log of a different database beside it. A failed
    // ASSERT returns from the lambda only, and it needs a lambda that returns void.
    const auto foreignLog = [&] {
        ExecOn(file,
               "PRAGMA journal_mode = WAL; CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
               "INSERT INTO settings VALUES('PreferencesData', '{\"Coins\":900}')");
        // Another database's log, left by a process that was killed before it folded it back.
        const fs::path other = dir / "other.sqlite";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        // The last connection to close normally folds the log back and deletes it; this setting
        // leaves it on disk to be copied.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; CREATE TABLE t(x);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                         "INSERT INTO t SELECT i FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        fs::copy_file(other.string() + "-wal", log);
        fs::remove(other);
        fs::remove(other.string() + "-wal");
        // Removing a file that does not exist is no error, so it does not matter whether the
        // shared memory file is still there.
        fs::remove(other.string() + "-shm");
    };
    struct Case {
        // Each lambda has a type of its own, so the array holds them through std::function.
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {otherProgram, "holds tables of another program (\"accounts\", \"notes\") and no \"settings\" table"},
        {empty, "is empty (0 bytes)"},
        {hugeValue, "the value under \"PreferencesData\" is 17000000 bytes, more than the 16777216"},
        {foreignLog, "belongs to another database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        for (const auto& entry : fs::directory_iterator(dir)) {
            fs::remove(entry.path());
        }
        c.make();
        // Looked at before the store opens: afterwards the same name may belong to the log of the
        // fresh database.
        const bool hadLog = fs::exists(log);
        const std::string logBytes = hadLog ? ReadBytes(log) : "";
        ExpectMovedAside(c.reason, file.string() + ".broken");
        if (hadLog) {
            // The suffix follows the backup's new name, so SQLite still pairs the two when the
            // backup is opened.
            EXPECT_EQ(ReadBytes(file.string() + ".broken-wal"), logBytes);
        }
    }
}

TEST_F(SettingsStoreRecoveryTest, ABackupIsNeverOverwritten) {
    WriteBytes(file.string() + ".broken", "someone's earlier backup");
    WriteBytes(file, "first broken file");
    // The plain name is taken, so numbering starts at 2 and the next broken file gets 3.
    ExpectMovedAside("not a database", file.string() + ".broken.2");
    // The call before left a working database here, which has to be broken again.
    WriteBytes(file, "second broken file");
    ExpectMovedAside("not a database", file.string() + ".broken.3");
    EXPECT_EQ(ReadBytes(file.string() + ".broken"), "someone's earlier backup");
    EXPECT_EQ(ReadBytes(file.string() + ".broken.2"), "first broken file");
}

// Commits still in the write-ahead log belong to the file: they move with it, and none of them
// reaches the fresh file.
TEST_F(SettingsStoreRecoveryTest, TheWriteAheadLogMovesWithTheFile) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The data is sound, but settings is a view, which the store rejects. That gives a file that
    // is moved aside while its commits are still in the log.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL; CREATE TABLE t(key TEXT PRIMARY KEY, value TEXT);"
                           "INSERT INTO t VALUES('PreferencesData', 'in the log');"
                           "CREATE VIEW settings AS SELECT key, value FROM t",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const fs::path log = file.string() + "-wal";
    // Without a log on disk the rest of the test would prove nothing.
    ASSERT_GT(fs::file_size(log), 0u);
    const std::string logBytes = ReadBytes(log);
    ::testing::internal::CaptureStderr();
    {
        SettingsStore store(file);
        // If the old log were left beside the fresh file, its commits could turn up here.
        EXPECT_FALSE(store.HasKey("PreferencesData"));
    }
    (void)::testing::internal::GetCapturedStderr();
    const fs::path moved = file.string() + ".broken";
    // The log is compared before ReadTable opens the backup, since closing that connection could
    // fold the log back and remove it.
    EXPECT_EQ(ReadBytes(moved.string() + "-wal"), logBytes);
    EXPECT_EQ(ReadTable(moved), (std::map<std::string, std::string>{{"PreferencesData", "in the log"}}));
    // ReadTable finds a settings table without rows: the fresh file was set up, and nothing was
    // copied into it.
    EXPECT_TRUE(ReadTable(file).empty());
}

TEST_F(SettingsStoreRecoveryTest, AReadOnlyDataFolderSaysSo) {
    // Other accounts may enter the outer folder, so the refusal comes from the inner one and not
    // from failing to reach it.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const fs::path folder = dir / "read-only";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    struct Case {
        fs::path file;
        std::string message;
    };
    // The first folder exists but takes no new file; the second would first have to be created
    // inside it.
    const Case cases[] = {
        {folder / "settings.sqlite", "the data folder \"" + folder.string() + "\" cannot be written"},
        {folder / "new" / "settings.sqlite",
         "the data folder \"" + (folder / "new").string() + "\" cannot be created"},
    };
    for (const Case& c : cases) {
        // Permission bits do not hold root back, so the attempt runs without privileges. The
        // outcome comes back as text, and "opened" matches none of the expected messages.
        const std::string message = storetest::RunUnprivileged([&] {
            try {
                SettingsStore store(c.file);
                return std::string("opened");
            } catch (const std::runtime_error& e) {
                return std::string(e.what());
            }
        });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_NE(message.find("denied"), std::string::npos) << message;
        // SQLite's own general wording would not tell the player which folder is at fault or why.
        EXPECT_EQ(message.find("unable to open database file"), std::string::npos) << message;
    }
    // A refused start leaves nothing behind, neither a half-made folder nor a trial file.
    EXPECT_TRUE(fs::is_empty(folder));
}

// A file the player's account may not read or write is not broken: it is refused with the reason
// and stays where it is, unchanged, for the player to fix.
TEST_F(SettingsStoreRecoveryTest, AFileWeMayNotReadOrWriteIsRefusedButNotMovedAside) {
    {
        SettingsStore store(file);
        // There is no call to Save, yet the end of the test expects this value in the file, so it
        // has to be written by the time the store is destroyed.
        store.SetString("coins", "300");
    }
    // With the folder open to everyone, only the file's own mode can cause the refusal. Renaming
    // the file would be permitted here, so its staying put is the store's choice.
    fs::permissions(dir, fs::perms::all);
    using enum fs::perms;
    struct Case {
        fs::perms asRoot; // the file is root's and the test runs as nobody
        fs::perms asUser; // the file is the user's own
        const char* reason;
    };
    // The first case forbids even reading, the second allows reading but not writing; the two give
    // different reasons.
    const Case cases[] = {
        {owner_read | owner_write, none, "Permission denied"},
        {owner_read | owner_write | group_read | others_read, owner_read, "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The mode depends on who owns the file from the point of view of the account that tries
        // it: root's file needs the bits for others cleared, the user's own file those of the
        // owner.
        fs::permissions(file, geteuid() == 0 ? c.asRoot : c.asUser);
        const std::string before = ReadBytes(file);
        const std::string message = storetest::RunUnprivileged([&] {
            try {
                SettingsStore store(file);
                return std::string("opened");
            } catch (const std::runtime_error& e) {
                return std::string(e.what());
            }
        });
        // Gives the owner access again before the checks, which read the file, and before the next
        // case.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_TRUE(ReadBytes(file) == before) << "the file changed";
        EXPECT_FALSE(fs::exists(file.string() + ".broken"));
    }
    EXPECT_EQ(ReadTable(file).at("coins"), "300");
}

TEST_F(SettingsStoreRecoveryTest, APathTooLongForSqliteNamesTheLimit) {
    // SQLite keeps its own path limit (512 bytes with room for "-journal"), far below the system's.
    constexpr std::size_t LIMIT = 504;
    // Builds a path of exactly the given length. Folders of 40 letters, 41 bytes with the slash,
    // are added while more than 60 bytes are left, and the file name fills the rest. With 100
    // left, one folder brings it to 59 and the name gets 58 letters. The test folder's path must
    // be shorter than the length asked for, as the subtraction is unsigned.
    const auto fileOfLength = [&](std::size_t length) {
        fs::path folder = dir;
        while (length - folder.string().size() > 60) {
            folder /= std::string(40, 'd');
        }
        fs::create_directories(folder);
        const std::size_t nameLength = length - folder.string().size() - 1;
        return folder / std::string(nameLength, 'f');
    };
    const fs::path longest = fileOfLength(LIMIT);
    // Checks the helper itself: a path one byte short would make the limit look right when it is
    // not.
    ASSERT_EQ(longest.string().size(), LIMIT);
    {
        SettingsStore store(longest);
        // The longest allowed path must work for saving too, not just for opening.
        store.SetString("k", "v");
    }
    EXPECT_EQ(ReadTable(longest).at("k"), "v");

    // One byte more, 504 + 1 = 505, must be refused with both numbers in the message.
    const fs::path tooLong = fileOfLength(LIMIT + 1);
    try {
        SettingsStore store(tooLong);
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(tooLong.string()), std::string::npos) << message;
        EXPECT_NE(message.find("505 bytes long"), std::string::npos) << message;
        EXPECT_NE(message.find("at most 504 bytes"), std::string::npos) << message;
    }
    // The length is refused before a file is created at that path.
    EXPECT_FALSE(fs::exists(tooLong));
}

} // namespace
