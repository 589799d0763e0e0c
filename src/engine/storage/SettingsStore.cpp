/*
 * Keeps settings in memory as two layers: the rows last committed and the changes still pending
 * over them. Setters and deletes touch only the pending layer, and reads go through Find, which
 * looks there first. Save, the outermost Transaction and the destructor all end in WritePending,
 * which commits the pending layer in one SQLite transaction and then merges it into the stored
 * rows. A file that fails its checks on opening, or refuses two commits in a row, is moved aside
 * and a fresh one takes its place.
 */
#include "engine/storage/SettingsStore.h"

#include <sys/stat.h>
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

#include "engine/data/FileReading.h"
#include "engine/platform/LastingFiles.h"
#include "engine/storage/DataDirectory.h"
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
    // With an mxPathname of 512 the file's path may take 504 bytes. Without a VFS the limit is 0,
    // which skips the check.
    const std::size_t limit =
        vfs != nullptr ? static_cast<std::size_t>(vfs->mxPathname - JOURNAL_SUFFIX_SIZE) : std::size_t{0};
    if (limit > 0 && absolute.string().size() > limit) {
        Fail(file, "its path is " + std::to_string(absolute.string().size()) +
                       " bytes long, and SQLite opens paths of at most " + std::to_string(limit) +
                       " bytes; choose a shorter --data-dir");
    }
    const std::filesystem::path folder = absolute.parent_path();
    if (!folder.empty()) {
        CreatePrivateFolders(folder, error);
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
    // A FIFO or a device would hang SQLite's first read or feed it without end.
    struct stat status {};
    // stat follows links, so a link to a regular file passes. A missing file makes stat fail and
    // passes too: opening will create it.
    if (stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        Fail(file, "is " + DescribeFileType(status.st_mode) + ", not a database");
    }
}

// Commits refused in a row for what the file holds before it is set aside.
constexpr int REFUSED_COMMITS_BEFORE_MOVING_ASIDE = 2;

// The reason without the "settings file "...": " that every message of the database begins with.
std::string Reason(const std::filesystem::path& file, const std::string& message) {
    const std::string prefix = "settings file \"" + file.string() + "\": ";
    // rfind from position 0 can match only at the start; a message without the prefix comes back
    // unchanged.
    return message.rfind(prefix, 0) == 0 ? message.substr(prefix.size()) : message;
}

std::from_chars_result ReadNumber(const char* first, const char* last, int& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result ReadNumber(const char* first, const char* last, float& value) {
    return FromChars(first, last, value);
}

// The number the whole of `text` reads as; `defaultValue` without a text, or for one with anything
// else in it ("12abc" is no 12).
template <typename T> T WholeNumberOr(const std::string* text, T defaultValue) {
    if (text == nullptr) {
        return defaultValue;
    }
    T value{};
    const char* end = text->data() + text->size();
    const auto [stop, error] = ReadNumber(text->data(), end, value);
    // Both tests are needed: "99999999999" is read to its end but overflows an int, while "12abc"
    // gives 12 without an error and stops at the "a". An empty text is an error, so it gives the
    // default too.
    return error == std::errc() && stop == end ? value : defaultValue;
}

} // namespace

std::filesystem::path SettingsStore::PathIn(const std::filesystem::path& dataDir) {
    return dataDir / FILE_NAME;
}

SettingsStore::SettingsStore(std::filesystem::path file, std::vector<std::string> keysToCheck)
    : _file(std::move(file)), _keysToCheck(std::move(keysToCheck)) {
    CheckWhereItLives(_file);
    try {
        // Only a fault of the file itself leads to a fresh start. A disk error or a file that
        // cannot be opened leaves the constructor as an exception, with the file still in its
        // place.
        Open();
    } catch (const SettingsFileFault& fault) {
        // The player's file is kept whole beside the fresh one, never deleted or changed.
        _database.reset();
        // Loading may have failed partway, and its rows must not pass for content of the fresh
        // file.
        _stored.clear();
        _movedAside = MoveAside(_file);
        std::fprintf(stderr,
                     "rubbledrop: the settings file \"%s\" cannot be used (%s); moved it to \"%s\" and "
                     "started afresh\n",
                     _file.c_str(), Reason(_file, fault.what()).c_str(), _movedAside->c_str());
        Open();
    }
}

// The order matters: CheckAndLoad leaves the file as it was, while PrepareForUse switches it to
// WAL and may create the table. Rows are added to _stored without clearing it, so whoever opens a
// second time empties it first.
void SettingsStore::Open() {
    _database = std::make_unique<SettingsDatabase>(_file, _keysToCheck);
    _database->CheckAndLoad(_stored);
    _database->PrepareForUse();
}

SettingsStore::~SettingsStore() {
    // Read before WritePending, which sets _problem itself when it fails.
    const bool failing = _problem != SaveProblem::None; // already said by whoever watches it
    try {
        WritePending(); // even under a transaction left open by mistake
    } catch (const std::exception& e) {
        if (!failing) {
            std::fprintf(stderr, "%s; the last changes are lost\n", e.what());
        }
    }
}

// The pointer leads into _pending or _stored, so it holds only until the next change or commit.
const std::string* SettingsStore::Find(std::string_view key) const {
    if (const auto it = _pending.find(key); it != _pending.end()) {
        // An entry without a value is a pending deletion and hides the stored row.
        return it->second ? &*it->second : nullptr;
    }
    // Keys set after DeleteAll were found above; what is left in _stored counts as deleted.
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
    return WholeNumberOr(Find(key), defaultValue);
}

void SettingsStore::SetInt(std::string key, int value) {
    SetString(std::move(key), std::to_string(value));
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return WholeNumberOr(Find(key), defaultValue);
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
        // The map is sorted, so the keys with the prefix lie side by side from lower_bound on.
        for (auto it = map.lower_bound(prefix); it != map.end() && it->first.starts_with(prefix); ++it) {
            if (keep(*it)) {
                keys.push_back(it->first);
            }
        }
    };
    if (!_deleteAllPending) {
        // Pending entries decide for their own keys. With a1 and a2 stored, a2 deleted and a3 set,
        // the stored pass gives a1 and the pending pass a3, with no key twice.
        collect(_stored, [&](const auto& entry) { return !_pending.contains(entry.first); });
    }
    collect(_pending, [](const auto& entry) { return entry.second.has_value(); });
    // Two sorted runs, one after the other, are not sorted as a whole.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (const auto it = _pending.find(key); it != _pending.end()) {
        it->second.reset();
    } else {
        // The deletion is recorded rather than the entry left out, since Find would otherwise fall
        // through to the stored value.
        _pending.emplace(std::string(key), std::nullopt);
    }
}

void SettingsStore::DeleteAll() {
    // Earlier changes are void now; later ones gather here and are written after the rows are
    // removed.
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
    // Returning here leaves _problem as it is, so an earlier failure stays reported.
    if (!HasPendingChanges()) {
        return;
    }
    try {
        // The inner try handles only a full disk; whatever the second attempt throws reaches the
        // outer handlers.
        try {
            Commit();
        } catch (const SettingsDiskError& full) {
            if (!full.IsDiskFull()) {
                throw;
            }
            // The log may hold the space the commit needs: fold it back, free it, try once more.
            _database->TruncateLog();
            Commit();
        }
        // Only refusals in a row count. Disk errors neither raise nor reset this number.
        _refusedCommits = 0;
    } catch (const SettingsFileFault& refused) {
        // The first refusal makes the count 1 and is passed on with the changes still pending; the
        // second makes it 2 and replaces the file.
        if (++_refusedCommits < REFUSED_COMMITS_BEFORE_MOVING_ASIDE) {
            NoteFailure(refused, SaveProblem::WriteError);
            throw;
        }
        StartAfresh(refused.what());
        // Needs its own try: the handlers beside this one do not catch what is thrown inside it.
        try {
            Commit();
        } catch (const std::exception& e) {
            NoteFailure(e, SaveProblem::WriteError);
            throw;
        }
    } catch (const SettingsDiskError& e) {
        NoteFailure(e, e.IsDiskFull() ? SaveProblem::DiskFull : SaveProblem::WriteError);
        throw;
    }
    try {
        _database->CheckpointIfLarge();
    } catch (const SettingsDiskError& e) {
        // The commit is in the log, which a killed process keeps; the disk just cannot take it
        // into the file. Say so until a later fold works.
        NoteFailure(e, e.IsDiskFull() ? SaveProblem::DiskFull : SaveProblem::WriteError);
        throw;
    }
    // Reached only when neither the commit nor the fold has thrown.
    _problem = SaveProblem::None;
    _failure.clear();
}

void SettingsStore::NoteFailure(const std::exception& error, SaveProblem problem) {
    _problem = problem;
    _failure = error.what();
}

void SettingsStore::StartAfresh(const std::string& reason) {
    // Every value is kept in memory: write them all into the fresh file.
    for (auto& [key, value] : _stored) {
        if (!_deleteAllPending) {
            // try_emplace keeps a newer pending entry, a deletion included: with 3 stored and 5
            // pending, 5 is written. After a pending DeleteAll the stored rows are dropped
            // instead.
            _pending.try_emplace(key, std::move(value));
        }
    }
    _stored.clear();
    _deleteAllPending = false;
    // The connection is closed before its file and log are renamed.
    _database.reset();
    _movedAside = MoveAside(_file);
    _refusedCommits = 0;
    std::fprintf(stderr,
                 "rubbledrop: the settings file \"%s\" refuses saves (%s); moved it to \"%s\" and saved "
                 "everything into a fresh one\n",
                 _file.c_str(), Reason(_file, reason).c_str(), _movedAside->c_str());
    Open();
}

// Memory changes only after the database part has succeeded, so a throw leaves every pending
// change in place for another attempt.
void SettingsStore::Commit() {
    SettingsDatabase& database = *_database;
    // Takes the write lock at once, so a busy file fails here and not halfway through the changes.
    database.Exec("BEGIN IMMEDIATE");
    try {
        // Must come before the loop, or it would delete the rows just written.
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
        // If this throws, COMMIT has already ended the transaction and the rollback does nothing;
        // the changes stay pending and are written again next time.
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

// The copy of the pending layer is what a rollback returns to, so an inner transaction undoes its
// own changes and keeps those the outer one made before it.
SettingsStore::Transaction::Transaction(SettingsStore& store)
    : _store(&store), _uncaughtAtStart(std::uncaught_exceptions()), _pendingAtStart(store._pending),
      _deleteAllPendingAtStart(store._deleteAllPending) {
    ++_store->_transactionDepth;
}

SettingsStore::Transaction::~Transaction() {
    if (!_open) {
        return;
    }
    try {
        // An equal count means the scope ended normally, so the changes are written. If it was 0
        // at the start and is 1 now, an exception is leaving the scope and they are rolled back.
        // Comparing counts also lets a transaction begun during unwinding commit.
        End(std::uncaught_exceptions() == _uncaughtAtStart);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s; the changes stay pending for the next save\n", e.what());
    }
}

// Unlike the destructor, this lets a failed write reach the caller.
void SettingsStore::Transaction::Commit() {
    if (_open) {
        End(true);
    }
}

void SettingsStore::Transaction::End(bool write) {
    // Cleared first: if the write throws, the destructor must not end the transaction again and
    // lower the depth twice.
    _open = false;
    --_store->_transactionDepth;
    if (!write) {
        _store->_pending = std::move(_pendingAtStart);
        _store->_deleteAllPending = _deleteAllPendingAtStart;
        _store->NotifyRollback();
        return;
    }
    // An inner transaction leaves its changes pending for the outermost one to write.
    if (_store->_transactionDepth == 0) {
        _store->WritePending();
    }
}

int SettingsStore::AddRollbackListener(std::function<void()> listener) {
    const int id = _nextListenerId++;
    _rollbackListeners.emplace(id, std::move(listener));
    return id;
}

void SettingsStore::RemoveRollbackListener(int id) {
    _rollbackListeners.erase(id);
}

void SettingsStore::NotifyRollback() {
    // A copy: a listener may remove itself or another.
    const auto listeners = _rollbackListeners;
    // A listener removed during this round is still called, since the copy holds it.
    for (const auto& [id, listener] : listeners) {
        // Caught one by one, so a failing listener does not keep the others from running.
        try {
            listener();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "rubbledrop: reading a record again after a rollback failed: %s\n",
                         e.what());
        }
    }
}

// Drops what is unsaved, so reads show the last committed values again; rollback listeners are not
// told.
void SettingsStore::Abandon() {
    _pending.clear();
    _deleteAllPending = false;
}

} // namespace engine
