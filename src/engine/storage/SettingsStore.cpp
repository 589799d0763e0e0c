#include "engine/storage/SettingsStore.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "engine/platform/LastingFiles.h"
#include "engine/storage/MoveAside.h"
#include "engine/storage/SettingsDatabase.h"
#include "engine/util/NumberText.h"

namespace engine {

namespace {

// SQLite keeps room for "-journal" after the file's full path within its path limit.
constexpr int JOURNAL_SUFFIX_SIZE = 8;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("settings file \"" + file.string() + "\": " + reason);
}

// Everything about the folder and the path that SQLite would only report as "unable to open
// database file".
void CheckWhereItLives(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::size_t limit =
        vfs != nullptr ? static_cast<std::size_t>(vfs->mxPathname - JOURNAL_SUFFIX_SIZE) : std::size_t{0};
    if (limit > 0 && absolute.string().size() > limit) {
        Fail(file, "its path is " + std::to_string(absolute.string().size()) +
                       " bytes long, and SQLite opens paths of at most " + std::to_string(limit) +
                       " bytes; choose a shorter --data-dir");
    }
    const std::filesystem::path folder = absolute.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw std::runtime_error("the data folder \"" + folder.string() + "\" cannot be created (" +
                                     error.message() + "); choose another with --data-dir");
        }
        // SQLite writes its log and lock files beside the database.
        if (access(folder.c_str(), W_OK | X_OK) != 0) {
            throw std::runtime_error("the data folder \"" + folder.string() + "\" cannot be written (" +
                                     std::strerror(errno) + "); choose another with --data-dir");
        }
    }
    if (std::filesystem::is_directory(file, error)) {
        Fail(file, "is a folder, not a database");
    }
}

} // namespace

std::filesystem::path SettingsStore::PathIn(const std::filesystem::path& dataDir) {
    return dataDir / FILE_NAME;
}

SettingsStore::SettingsStore(std::filesystem::path file) : _file(std::move(file)) {
    CheckWhereItLives(_file);
    try {
        Open();
    } catch (const SettingsFileFault& fault) {
        // The player's file is kept whole beside the fresh one, never deleted or changed.
        _database.reset();
        _stored.clear();
        _movedAside = MoveAside(_file);
        const std::string reason = fault.what();
        const std::string prefix = "settings file \"" + _file.string() + "\": ";
        std::fprintf(stderr,
                     "rubbledrop: the settings file \"%s\" cannot be used (%s); moved it to \"%s\" and "
                     "started afresh\n",
                     _file.c_str(),
                     (reason.rfind(prefix, 0) == 0 ? reason.substr(prefix.size()) : reason).c_str(),
                     _movedAside->c_str());
        Open();
    }
}

void SettingsStore::Open() {
    _database = std::make_unique<SettingsDatabase>(_file);
    _database->CheckAndLoad(_stored);
    _database->PrepareForUse();
}

SettingsStore::~SettingsStore() {
    try {
        WritePending(); // even under a transaction left open by mistake

    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s; the last changes are lost\n", e.what());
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
    const auto [stop, error] = engine::FromChars(text->data(), end, value);
    return error == std::errc() && stop == end ? value : defaultValue;
}

void SettingsStore::SetFloat(std::string key, float value) {
    char buffer[32];
    // The shortest form that reads back as the same float.
    const auto [end, error] = engine::ToChars(buffer, buffer + sizeof buffer, value);
    (void)error; // 32 characters hold every float
    SetString(std::move(key), std::string(buffer, end));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::vector<std::string> SettingsStore::GetKeysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    const auto collect = [&](const auto& map, auto&& keep) {
        for (auto it = map.lower_bound(prefix); it != map.end() && it->first.starts_with(prefix); ++it) {
            if (keep(*it)) {
                keys.push_back(it->first);
            }
        }
    };
    if (!_deleteAllPending) {
        collect(_stored, [&](const auto& entry) { return !_pending.contains(entry.first); });
    }
    collect(_pending, [](const auto& entry) { return entry.second.has_value(); });
    std::sort(keys.begin(), keys.end());
    return keys;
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
    SettingsDatabase& database = *_database;
    database.Exec("BEGIN IMMEDIATE");
    try {
        if (_deleteAllPending) {
            database.RemoveAll();
        }
        for (const auto& [key, value] : _pending) {
            if (value) {
                database.Upsert(key, *value);
            } else {
                database.Remove(key);
            }
        }
        database.Exec("COMMIT");
        ++_commitCount;
        KeepCommittedFiles();
    } catch (...) {
        database.RollbackIfOpen();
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
