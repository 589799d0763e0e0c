#pragma once
// The SQLite side of the settings store: one open connection to the file, the statements every
// save reuses, and the checks that tell a file we can use from one we must set aside. Only
// SettingsStore uses it.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A file that opens but is not a settings store we can use: not a database, damaged, or a
// settings table of another shape or one that refuses writes. The message names the fault.
class SettingsFileFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure that is not the file's: the disk is full, a write or sync fails, the file is busy.
// The file is kept; the message names it and the reason.
class SettingsDiskError : public std::runtime_error {
public:
    SettingsDiskError(const std::string& message, bool diskFull)
        : std::runtime_error(message), _diskFull(diskFull) {}
    [[nodiscard]] bool IsDiskFull() const { return _diskFull; }

private:
    bool _diskFull;
};

class SettingsDatabase {
public:
    // Opens (or creates) the file without writing to it. Throws std::runtime_error naming the file
    // when it cannot be opened or written (permissions); what it holds is looked at only by
    // CheckAndLoad. `keysToCheck` are the keys the game will write, tried by the write check.
    explicit SettingsDatabase(std::filesystem::path file, std::vector<std::string> keysToCheck = {});
    // Closes the connection. A file that was refused is closed without folding its write-ahead
    // log into it, so it stays as it was found.
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Checks the file without changing it and reads the table into `rows`: that it is ours (not
    // empty, no tables of others without ours, a write-ahead log that belongs to it), the pages
    // (a quick integrity check), the table's shape, and that record-sized writes under the real
    // keys round-trip (inside a transaction that is rolled back). Throws SettingsFileFault naming
    // what is wrong, or SettingsDiskError for a failure that is not the file's (busy, disk full).
    void CheckAndLoad(std::map<std::string, std::string, std::less<>>& rows);
    // Once the checks have passed: the write-ahead log and, in a new file, the table.
    void PrepareForUse();

    void Exec(const char* sql) const;
    // After a commit: folds the write-ahead log back into the file once it holds more than a few
    // pages, so the log never grows to take the disk. Throws SettingsDiskError when that fails
    // (a full disk, a failing sync); the commit itself stays in the log.
    void CheckpointIfLarge();
    // Folds the whole log back and truncates it to nothing, to free the disk; never throws.
    void TruncateLog();
    void Upsert(std::string_view key, std::string_view value) const;
    void Remove(std::string_view key) const;
    void RemoveAll() const;
    // Rolls back the open transaction, if any; never throws.
    void RollbackIfOpen() const;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    [[noreturn]] void Raise() const;
    [[nodiscard]] Statement Prepare(const char* sql) const;
    void Bind(sqlite3_stmt* statement, int index, std::string_view text) const;
    void Run(sqlite3_stmt* statement) const;
    // Steps a query: true with a row to read, false once it is done; raises on an error.
    [[nodiscard]] bool NextRow(sqlite3_stmt* statement) const;
    void PrepareWrites();
    [[nodiscard]] std::optional<std::string> Read(std::string_view key) const;
    void Load(std::map<std::string, std::string, std::less<>>& rows) const;
    void CheckWriteRoundTrip(const std::map<std::string, std::string, std::less<>>& rows);
    void CheckItIsOurs();
    [[nodiscard]] std::string Schema(sqlite3* db) const;

    std::filesystem::path _file;
    std::vector<std::string> _keysToCheck;
    bool _existed = false; // the file was there before it was opened
    int _logFrames = 0;    // frames in the write-ahead log after the last commit
    sqlite3* _db = nullptr;
    bool _hasTable = false;
    Statement _upsert;
    Statement _remove;
    Statement _removeAll;
    Statement _select;
};

} // namespace engine
