#include "engine/storage/SettingsDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include <sqlite3.h>

#include "engine/data/FileReading.h"

namespace engine {

namespace {

// One-line error naming the file, for everything that goes wrong with it.
std::string Message(const std::filesystem::path& file, const std::string& reason) {
    return "settings file \"" + file.string() + "\": " + reason;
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

// Failures that are the file's own: its content or its table. Anything else (busy, a full disk,
// permissions) says nothing about the file, which is then kept where it is.
bool IsFileFault(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR: // SQL that does not fit the table: a missing column, a view
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return true;
    default:
        return false;
    }
}

// The integrity check's report, which names the schema and breaks lines, as one line.
std::string OneLine(const char* report) {
    std::string text = report != nullptr ? report : "";
    constexpr std::string_view SCHEMA = "*** in database main ***\n";
    if (text.starts_with(SCHEMA)) {
        text.erase(0, SCHEMA.size());
    }
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

constexpr const char* PROBE_KEY = "settings-store-write-check";
// A trigger or CHECK may refuse only long values: the write check uses values of at least this
// size, larger than any record the game writes.
constexpr std::size_t PROBE_VALUE_SIZE = 16 * 1024;
// The log is folded back once it holds this many pages (a few commits' worth), and kept no
// longer than this on disk when a fold cannot truncate it.
constexpr int CHECKPOINT_FRAMES = 16;
constexpr const char* LOG_SIZE_LIMIT = "PRAGMA journal_size_limit = 262144";

int OnLogCommit(void* frames, sqlite3*, const char*, int logFrames) {
    *static_cast<int*>(frames) = logFrames;
    return SQLITE_OK;
}

// A file: URI for `file`, so that SQLite takes the query part; '%', '?' and '#' are escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

std::uintmax_t SizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        return 0;
    }
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

} // namespace

void SettingsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsDatabase::SettingsDatabase(std::filesystem::path file, std::vector<std::string> keysToCheck)
    : _file(std::move(file)), _keysToCheck(std::move(keysToCheck)) {
    std::error_code ignored;
    _existed = std::filesystem::exists(std::filesystem::symlink_status(_file, ignored));
    const int opened =
        sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        const std::string reason = Describe(_db);
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error(Message(_file, reason));
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);
    // The store folds the log back itself after commits and sees when that fails; SQLite's own
    // fold ignores a failure.
    sqlite3_wal_hook(_db, OnLogCommit, &_logFrames);
    // Until the checks pass, closing must not fold a write-ahead log into the file.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly falls back to read-only when it may not write; a store that cannot save
    // would lose every change, so say so now.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        throw std::runtime_error(Message(_file, "cannot be written (permission denied)"));
    }
}

SettingsDatabase::~SettingsDatabase() {
    _upsert.reset();
    _remove.reset();
    _removeAll.reset();
    _select.reset();
    sqlite3_close(_db);
}

void SettingsDatabase::Raise() const {
    const std::string message = Message(_file, Describe(_db));
    const int code = sqlite3_extended_errcode(_db);
    if (IsFileFault(code)) {
        throw SettingsFileFault(message);
    }
    throw SettingsDiskError(message, (code & 0xff) == SQLITE_FULL);
}

void SettingsDatabase::Exec(const char* sql) const {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Raise();
    }
}

SettingsDatabase::Statement SettingsDatabase::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        Raise();
    }
    return Statement(statement);
}

void SettingsDatabase::Bind(sqlite3_stmt* statement, int index, std::string_view text) const {
    // The text outlives the step that reads it, so SQLite need not copy it.
    if (sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) !=
        SQLITE_OK) {
        Raise();
    }
}

void SettingsDatabase::Run(sqlite3_stmt* statement) const {
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (result != SQLITE_DONE) {
        Raise();
    }
}

void SettingsDatabase::PrepareWrites() {
    _upsert = Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    _remove = Prepare("DELETE FROM settings WHERE key = ?1");
    _removeAll = Prepare("DELETE FROM settings");
    _select = Prepare("SELECT value FROM settings WHERE key = ?1");
}

void SettingsDatabase::Upsert(std::string_view key, std::string_view value) const {
    Bind(_upsert.get(), 1, key);
    Bind(_upsert.get(), 2, value);
    Run(_upsert.get());
}

void SettingsDatabase::Remove(std::string_view key) const {
    Bind(_remove.get(), 1, key);
    Run(_remove.get());
}

void SettingsDatabase::RemoveAll() const {
    Run(_removeAll.get());
}

void SettingsDatabase::RollbackIfOpen() const {
    // A failed statement or COMMIT may already have ended the transaction.
    if (sqlite3_get_autocommit(_db) == 0) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::optional<std::string> SettingsDatabase::Read(std::string_view key) const {
    sqlite3_stmt* select = _select.get();
    Bind(select, 1, key);
    const int result = sqlite3_step(select);
    std::optional<std::string> value;
    if (result == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        value = std::string(text != nullptr ? text : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        Raise();
    }
    return value;
}

void SettingsDatabase::CheckpointIfLarge() {
    if (_logFrames < CHECKPOINT_FRAMES) {
        return;
    }
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) {
        Raise();
    }
    _logFrames = 0;
}

void SettingsDatabase::TruncateLog() {
    if (sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK) {
        _logFrames = 0;
    }
}

bool SettingsDatabase::NextRow(sqlite3_stmt* statement) const {
    const int result = sqlite3_step(statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        Raise();
    }
    return result == SQLITE_ROW;
}

std::string SettingsDatabase::Schema(sqlite3* db) const {
    sqlite3_stmt* select = nullptr;
    std::string schema;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name", -1,
                           &select, nullptr) != SQLITE_OK) {
        return schema;
    }
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int column = 0; column < 4; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            schema += text != nullptr ? text : "";
            schema += '\n';
        }
    }
    sqlite3_finalize(select);
    return schema;
}

// A file is ours when it is a database with our table, or a new one. Another program's database
// (its tables, no settings table), an empty file, or a log that another database wrote would be
// taken over by the first save.
void SettingsDatabase::CheckItIsOurs() {
    if (_existed && SizeOf(_file) == 0) {
        throw SettingsFileFault(Message(_file, "is empty (0 bytes), not a settings database"));
    }
    // The game never changes its schema once the table exists: a log that does belongs to another
    // database. The file read alone (immutable: without its log, locks or writes) shows the schema
    // it had before the log.
    const std::filesystem::path log = _file.string() + "-wal";
    if (SizeOf(log) > 0) {
        sqlite3* alone = nullptr;
        const std::string uri = FileUri(_file, "immutable=1");
        const bool opened = sqlite3_open_v2(uri.c_str(), &alone, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                            nullptr) == SQLITE_OK;
        const std::string before = opened ? Schema(alone) : std::string();
        sqlite3_close(alone);
        if (!before.empty() && before != Schema(_db)) {
            throw SettingsFileFault(
                Message(_file, "its write-ahead log \"" + log.string() + "\" belongs to another database"));
        }
    }

    // A view or index named settings is not another program's: CheckAndLoad names what it is.
    Statement tables = Prepare("SELECT name FROM sqlite_master WHERE (type = 'table' AND name NOT LIKE "
                               "'sqlite\\_%' ESCAPE '\\') OR name = 'settings' COLLATE NOCASE ORDER BY name");
    std::string names;
    bool hasSettings = false;
    while (NextRow(tables.get())) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
        const std::string table = name != nullptr ? name : "";
        hasSettings = hasSettings || sqlite3_stricmp(table.c_str(), "settings") == 0;
        names += (names.empty() ? "\"" : ", \"") + table + "\"";
    }
    tables.reset();
    if (!hasSettings && !names.empty()) {
        throw SettingsFileFault(
            Message(_file, "holds tables of another program (" + names + ") and no \"settings\" table"));
    }
}

void SettingsDatabase::CheckAndLoad(std::map<std::string, std::string, std::less<>>& rows) {
    // Everything here only reads or is rolled back, so a file that is not ours is refused before
    // it is touched.
    CheckItIsOurs();
    Statement findSettings = Prepare("SELECT type FROM sqlite_master WHERE name = 'settings' COLLATE NOCASE");
    while (NextRow(findSettings.get())) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(findSettings.get(), 0));
        const std::string kind = type != nullptr ? type : "";
        if (kind != "table") {
            throw SettingsFileFault(Message(_file, "\"settings\" is a " + kind + ", not a table"));
        }
        _hasTable = true;
    }
    findSettings.reset();

    Statement quickCheck = Prepare("PRAGMA quick_check(1)");
    if (sqlite3_step(quickCheck.get()) != SQLITE_ROW) {
        Raise();
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(quickCheck.get(), 0));
    if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
        throw SettingsFileFault(
            Message(_file, "database disk image is malformed (" + OneLine(verdict) + ")"));
    }
    quickCheck.reset();

    if (_hasTable) {
        // Preparing the writes checks the table's columns and its unique key.
        PrepareWrites();
        Load(rows);
        CheckWriteRoundTrip(rows);
    }
}

void SettingsDatabase::Load(std::map<std::string, std::string, std::less<>>& rows) const {
    Statement select = Prepare("SELECT key, value FROM settings");
    while (NextRow(select.get())) {
        // A key column without NOT NULL may hold a null; no one can ask for it, so it is skipped.
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) {
            continue;
        }
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const auto keySize = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0));
        // Sized before it is read: a value far beyond any record would only fill memory.
        const auto valueSize = static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 1));
        if (valueSize > MAX_RECORD_BYTES) {
            throw SettingsFileFault(
                Message(_file, "the value under \"" + std::string(key, keySize) + "\" is " +
                                   std::to_string(valueSize) + " bytes, more than the " +
                                   std::to_string(MAX_RECORD_BYTES) + " a record may hold"));
        }
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        rows.insert_or_assign(std::string(key, keySize),
                              value != nullptr ? std::string(value, valueSize) : std::string());
    }
}

// A table can read well and still refuse every save (a NOT NULL column of its own, a trigger or
// CHECK against writes, maybe only for some keys or long values); the game would then play on and
// lose it all. Insert, update and delete record-sized values under a probe key and the keys the
// game writes, as Save would, read each back, and roll it all back.
void SettingsDatabase::CheckWriteRoundTrip(const std::map<std::string, std::string, std::less<>>& rows) {
    std::vector<std::string> keys{PROBE_KEY};
    keys.insert(keys.end(), _keysToCheck.begin(), _keysToCheck.end());
    Exec("BEGIN IMMEDIATE");
    try {
        for (const std::string& key : keys) {
            const auto found = rows.find(key);
            const std::size_t size =
                std::max(PROBE_VALUE_SIZE, found != rows.end() ? found->second.size() : std::size_t{0});
            const std::string inserted = "{\"probe\":\"" + std::string(size, 'i') + "\"}";
            const std::string updated = "{\"probe\":\"" + std::string(size, 'u') + "\"}";
            Upsert(key, inserted);
            const bool keptInsert = Read(key) == inserted;
            Upsert(key, updated);
            const bool keptUpdate = Read(key) == updated;
            Remove(key);
            const bool keptRemove = !Read(key).has_value();
            if (!keptInsert || !keptUpdate || !keptRemove) {
                throw SettingsFileFault(
                    Message(_file, "the settings table does not keep what is written to it"));
            }
        }
    } catch (...) {
        RollbackIfOpen();
        throw;
    }
    Exec("ROLLBACK");
}

void SettingsDatabase::PrepareForUse() {
    // WAL keeps a committed Save through a killed process. NORMAL syncs the log only at
    // checkpoints instead of at every commit: a setter's commit costs an append, not a disk flush,
    // and a power cut can lose the newest commits but never tears one.
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = NORMAL");
    Exec(LOG_SIZE_LIMIT);
    if (!_hasTable) {
        Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        PrepareWrites();
        _hasTable = true;
    }
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

} // namespace engine
