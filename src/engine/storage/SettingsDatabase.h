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

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A file that opens but is not a settings store we can use: not a database, damaged, or a
// settings table of another shape or one that refuses writes. The message names the fault.
class SettingsFileFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SettingsDatabase {
public:
    // Opens (or creates) the file without writing to it. Throws std::runtime_error naming the file
    // when it cannot be opened or written (permissions); what it holds is looked at only by
    // CheckAndLoad.
    explicit SettingsDatabase(std::filesystem::path file);
    // Closes the connection. A file that was refused is closed without folding its write-ahead
    // log into it, so it stays as it was found.
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // Checks the file without changing it and reads the table into `rows`: the schema, the pages
    // (a quick integrity check), the table's shape, and that a write round-trips (inside a
    // transaction that is rolled back). Throws SettingsFileFault naming what is wrong, or
    // std::runtime_error for a failure that is not the file's (busy, disk full).
    void CheckAndLoad(std::map<std::string, std::string, std::less<>>& rows);
    // Once the checks have passed: the write-ahead log and, in a new file, the table.
    void PrepareForUse();

    void Exec(const char* sql) const;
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
    void PrepareWrites();
    [[nodiscard]] std::optional<std::string> Read(std::string_view key) const;
    void Load(std::map<std::string, std::string, std::less<>>& rows) const;
    void CheckWriteRoundTrip();

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    bool _hasTable = false;
    Statement _upsert;
    Statement _remove;
    Statement _removeAll;
    Statement _select;
};

} // namespace engine
