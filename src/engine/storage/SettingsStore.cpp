#include "engine/storage/SettingsStore.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <sqlite3.h>

namespace engine {

namespace {

// One-line error naming the file, for everything that goes wrong with it.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("settings file \"" + file.string() + "\": " + reason);
}

std::string Describe(sqlite3* db) {
    if (db == nullptr) {
        return "out of memory";
    }
    std::string reason = sqlite3_errmsg(db);
    // The system's error says why a file could not be opened or written; for other failures the
    // last system error belongs to something else (a probe for a journal file, say).
    const int code = sqlite3_extended_errcode(db) & 0xff;
    const bool fromSystem = code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL ||
                            code == SQLITE_PERM || code == SQLITE_READONLY;
    const int systemError = fromSystem ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        reason += " (" + std::string(std::strerror(systemError)) + ")";
    }
    return reason;
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

} // namespace

// The open connection and the statements every Save reuses.
struct SettingsStore::Database {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement removeAll;

    explicit Database(std::filesystem::path path) : file(std::move(path)) {}
    ~Database() {
        upsert.reset();
        remove.reset();
        removeAll.reset();
        sqlite3_close(db);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Exec(const char* sql) const {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail(file, Describe(db));
        }
    }

    [[nodiscard]] Statement Prepare(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            Fail(file, Describe(db));
        }
        return Statement(statement);
    }

    void Bind(sqlite3_stmt* statement, int index, std::string_view text) const {
        // The text outlives the step that reads it, so SQLite need not copy it.
        if (sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) !=
            SQLITE_OK) {
            Fail(file, Describe(db));
        }
    }

    // Runs a statement that returns no rows, then makes it ready for the next use.
    void Run(sqlite3_stmt* statement) const {
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (result != SQLITE_DONE) {
            Fail(file, Describe(db));
        }
    }

    void PrepareWrites() {
        upsert = Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        remove = Prepare("DELETE FROM settings WHERE key = ?1");
        removeAll = Prepare("DELETE FROM settings");
    }
};

std::filesystem::path SettingsStore::PathIn(const std::filesystem::path& dataDir) {
    return dataDir / FILE_NAME;
}

SettingsStore::SettingsStore(std::filesystem::path file)
    : _file(std::move(file)), _database(std::make_unique<Database>(_file)) {
    std::error_code error;
    if (_file.has_parent_path()) {
        std::filesystem::create_directories(_file.parent_path(), error);
        if (error) {
            Fail(_file, "cannot create its folder (" + error.message() + ")");
        }
    }
    if (std::filesystem::is_directory(_file, error)) {
        Fail(_file, "is a folder, not a database");
    }

    Database& database = *_database;
    const int opened =
        sqlite3_open_v2(_file.c_str(), &database.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        Fail(_file, Describe(database.db));
    }
    sqlite3_extended_result_codes(database.db, 1);
    sqlite3_busy_timeout(database.db, 2000);
    // SQLite quietly falls back to read-only when it may not write; a store that cannot save
    // would lose every change, so say so now.
    if (sqlite3_db_readonly(database.db, "main") == 1) {
        Fail(_file, "cannot be written (permission denied)");
    }

    // Everything up to here only reads, so a file that is not ours fails before it is touched.
    Statement findTable =
        database.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'");
    if (sqlite3_step(findTable.get()) != SQLITE_ROW) {
        Fail(_file, Describe(database.db));
    }
    const bool hasTable = sqlite3_column_int(findTable.get(), 0) > 0;
    findTable.reset();
    if (hasTable) {
        // Preparing the writes checks the table's shape (columns, unique key) before any change.
        database.PrepareWrites();
        Load();
    }

    // WAL keeps a committed Save through a killed process. NORMAL syncs the log only at
    // checkpoints instead of at every commit: a setter's commit costs an append, not a disk flush,
    // and a power cut can lose the newest commits but never tears one.
    database.Exec("PRAGMA journal_mode = WAL");
    database.Exec("PRAGMA synchronous = NORMAL");
    if (!hasTable) {
        database.Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        database.PrepareWrites();
    }
}

SettingsStore::~SettingsStore() {
    try {
        WritePending(); // even under a transaction left open by mistake

    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s; the last changes are lost\n", e.what());
    }
}

void SettingsStore::Load() {
    Database& database = *_database;
    Statement select = database.Prepare("SELECT key, value FROM settings");
    for (;;) {
        const int result = sqlite3_step(select.get());
        if (result == SQLITE_DONE) {
            break;
        }
        if (result != SQLITE_ROW) {
            Fail(_file, Describe(database.db));
        }
        // A key column without NOT NULL may hold a null; no one can ask for it, so it is skipped.
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) {
            continue;
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const auto keySize = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        const auto valueSize = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1));
        _stored.insert_or_assign(std::string(key, keySize),
                                 value != nullptr ? std::string(value, valueSize) : std::string());
    }
}

const std::string* SettingsStore::Find(std::string_view key) const {
    if (const auto it = _pending.find(key); it != _pending.end()) {
        return it->second ? &*it->second : nullptr;
    }
    if (_deleteAllPending) {
        return nullptr;
    }
    const auto it = _stored.find(key);
    return it != _stored.end() ? &it->second : nullptr;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find(key);
    return value != nullptr ? *value : std::string(defaultValue);
}

void SettingsStore::SetString(std::string key, std::string value) {
    _pending.insert_or_assign(std::move(key), std::optional<std::string>(std::move(value)));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const std::string* text = Find(key);
    if (text == nullptr) {
        return defaultValue;
    }
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    return error == std::errc() && stop == end ? value : defaultValue;
}

void SettingsStore::SetInt(std::string key, int value) {
    SetString(std::move(key), std::to_string(value));
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const std::string* text = Find(key);
    if (text == nullptr) {
        return defaultValue;
    }
    float value = 0.0f;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    return error == std::errc() && stop == end ? value : defaultValue;
}

void SettingsStore::SetFloat(std::string key, float value) {
    char buffer[32];
    // The shortest form that reads back as the same float.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error; // 32 characters hold every float
    SetString(std::move(key), std::string(buffer, end));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (const auto it = _pending.find(key); it != _pending.end()) {
        it->second.reset();
    } else {
        _pending.emplace(std::string(key), std::nullopt);
    }
}

void SettingsStore::DeleteAll() {
    _pending.clear();
    _deleteAllPending = true;
}

void SettingsStore::Save() {
    if (_transactionDepth > 0) {
        return; // the outermost transaction writes it
    }
    WritePending();
}

void SettingsStore::WritePending() {
    if (!HasPendingChanges()) {
        return;
    }
    Database& database = *_database;
    database.Exec("BEGIN IMMEDIATE");
    try {
        if (_deleteAllPending) {
            database.Run(database.removeAll.get());
        }
        for (const auto& [key, value] : _pending) {
            if (value) {
                database.Bind(database.upsert.get(), 1, key);
                database.Bind(database.upsert.get(), 2, *value);
                database.Run(database.upsert.get());
            } else {
                database.Bind(database.remove.get(), 1, key);
                database.Run(database.remove.get());
            }
        }
        database.Exec("COMMIT");
        ++_commitCount;
    } catch (...) {
        // A failed COMMIT may already have ended the transaction.
        if (sqlite3_get_autocommit(database.db) == 0) {
            sqlite3_exec(database.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }

    if (_deleteAllPending) {
        _stored.clear();
    }
    for (auto& [key, value] : _pending) {
        if (value) {
            _stored.insert_or_assign(key, std::move(*value));
        } else if (const auto it = _stored.find(key); it != _stored.end()) {
            _stored.erase(it);
        }
    }
    _pending.clear();
    _deleteAllPending = false;
}

SettingsStore::Transaction::Transaction(SettingsStore& store)
    : _store(&store), _uncaughtAtStart(std::uncaught_exceptions()) {
    ++_store->_transactionDepth;
}

SettingsStore::Transaction::~Transaction() {
    if (!_open) {
        return;
    }
    try {
        End(std::uncaught_exceptions() == _uncaughtAtStart);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s; the changes stay pending for the next save\n", e.what());
    }
}

void SettingsStore::Transaction::Commit() {
    if (_open) {
        End(true);
    }
}

void SettingsStore::Transaction::End(bool write) {
    _open = false;
    --_store->_transactionDepth;
    if (write && _store->_transactionDepth == 0) {
        _store->WritePending();
    }
}

void SettingsStore::Abandon() {
    _pending.clear();
    _deleteAllPending = false;
}

} // namespace engine
