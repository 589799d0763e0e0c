#pragma once
// The key-value store of text values, kept in a SQLite database file with one table
// settings(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Reads and sets work on memory; Save writes every change made since the last Save (sets,
// deletes, DeleteAll) in one transaction, so a crash or a killed process leaves either all of
// them or none in the file. The destructor saves too. While a Transaction is open, Save only
// notes that a save is wanted, and the outermost Transaction writes everything in one commit:
// one player action that changes several records reaches the file whole or not at all. A
// Transaction left by an exception takes back every change made inside it, so a half-done action
// never reaches the file with a later, unrelated commit; the owners of in-memory copies of the
// records hear of it through AddRollbackListener and read them again.
//
// The file uses SQLite's write-ahead log with synchronous=NORMAL: a commit is one append to the
// log, which a killed process never loses or tears; only a power cut may drop the latest commits,
// and even then the file stays consistent.
//
// A file that cannot be used (not a SQLite database, damaged, a settings table of another shape,
// or one that reads but refuses writes) is moved aside unchanged as "<file>.broken" (then
// ".broken.2", ... never over an earlier one), one line on standard error names both paths, and
// the store starts afresh. A file or folder that may not be read or written, or a path too long
// for SQLite, makes the constructor throw std::runtime_error with a one-line message naming it;
// such a file is left where it is. Either way nothing is written to a file before its checks
// have passed.
//
// The log is folded back into the file every few commits, so it stays small. A commit that
// fails on a full disk truncates the log and is tried once more; when it still fails, or the
// fold fails (a sync error), GetSaveProblem says so until a later save succeeds, and the changes
// stay pending for it: nothing committed is lost, and a freed disk lets saving resume. A file
// whose commits are refused twice in a row for what it holds (a trigger or CHECK the start-up
// check did not meet) is moved aside as at start, and everything is saved into a fresh one.
// Main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsDatabase;

class SettingsStore {
public:
    // Opens the database, or creates it (and its folders, mode 0700) when it does not exist.
    // `keysToCheck` are the keys the caller will write: the start-up write check tries each.
    explicit SettingsStore(std::filesystem::path file, std::vector<std::string> keysToCheck = {});
    // Saves the pending changes; a failure is reported on standard error, never thrown.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    static constexpr const char* FILE_NAME = "settings.sqlite";
    // The store's file in a data directory.
    [[nodiscard]] static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

    [[nodiscard]] const std::filesystem::path& GetFile() const { return _file; }
    // Where an unusable file found at start was moved to; empty when there was none.
    [[nodiscard]] const std::optional<std::filesystem::path>& GetMovedAside() const { return _movedAside; }

    // The value under `key`, or `defaultValue` when there is none.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string key, std::string value);
    // The value as a whole number or a number, or the default when missing or not a number.
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string key, int value);
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string key, float value); // written so that it reads back exactly

    [[nodiscard]] bool HasKey(std::string_view key) const;
    // Every key that begins with `prefix`, pending changes included, in byte order.
    [[nodiscard]] std::vector<std::string> GetKeysStartingWith(std::string_view prefix) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every pending change in one transaction. On failure nothing is written, the changes
    // stay pending, and std::runtime_error names the file and the reason.
    void Save();
    [[nodiscard]] bool HasPendingChanges() const { return _deleteAllPending || !_pending.empty(); }

    enum class SaveProblem { None, DiskFull, WriteError };
    // Whether the last save reached the file; set by a failed save, cleared by the next that works.
    [[nodiscard]] SaveProblem GetSaveProblem() const { return _problem; }
    // The last failed save's one-line reason, naming the file; empty while saving works.
    [[nodiscard]] const std::string& GetSaveFailure() const { return _failure; }

    // Groups every Save made while it is open into one commit, written when the outermost open
    // Transaction ends (Commit, or its destructor). Transactions nest. When the scope is left by
    // an exception, every change made since it opened (sets, deletes, DeleteAll) is taken back,
    // nothing is written, and the rollback listeners are told.
    class Transaction {
    public:
        explicit Transaction(SettingsStore& store);
        // Commits, unless already committed or an exception is unwinding; a failure is reported
        // on standard error, never thrown.
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // Ends this transaction; the outermost one writes every pending change in one commit.
        // Throws as Save does (the changes then stay pending). Calling it twice does nothing.
        void Commit();

    private:
        void End(bool write);

        SettingsStore* _store;
        int _uncaughtAtStart;
        bool _open = true;
        // What was pending when it opened, brought back when an exception leaves it.
        std::map<std::string, std::optional<std::string>, std::less<>> _pendingAtStart;
        bool _deleteAllPendingAtStart = false;
    };
    [[nodiscard]] bool IsInTransaction() const { return _transactionDepth > 0; }

    // `listener` runs after a Transaction has taken its changes back, so that whoever keeps a
    // record in memory reads it again from the store. Returns the id to remove it with; a
    // listener that throws is reported on standard error.
    int AddRollbackListener(std::function<void()> listener);
    void RemoveRollbackListener(int id);
    // How many commits this store made, for tests and benchmarks that count them.
    [[nodiscard]] long GetCommitCount() const { return _commitCount; }

    // Forgets every change since the last Save, as a killed process would; the store then reads
    // what the file holds. Tests use it to play a crash.
    void Abandon();

private:
    // Opens the file and checks it; throws SettingsFileFault for a file to set aside.
    void Open();
    [[nodiscard]] const std::string* Find(std::string_view key) const;
    void WritePending();
    void NotifyRollback();
    void Commit();
    // Sets the file aside while the store runs and makes every value pending for a fresh one.
    void StartAfresh(const std::string& reason);
    void NoteFailure(const std::exception& error, SaveProblem problem);

    std::filesystem::path _file;
    std::vector<std::string> _keysToCheck;
    std::optional<std::filesystem::path> _movedAside;
    std::unique_ptr<SettingsDatabase> _database;
    std::map<std::string, std::string, std::less<>> _stored; // what the file holds
    // Changes since the last Save; an empty optional is a delete.
    std::map<std::string, std::optional<std::string>, std::less<>> _pending;
    bool _deleteAllPending = false; // applied before _pending
    int _transactionDepth = 0;
    long _commitCount = 0;
    std::map<int, std::function<void()>> _rollbackListeners;
    int _nextListenerId = 1;
    SaveProblem _problem = SaveProblem::None;
    std::string _failure;
    int _refusedCommits = 0; // in a row, for what the file holds
};

} // namespace engine
