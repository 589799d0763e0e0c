#pragma once
// The outside services' local end: every event is appended as one JSON line to a file
// (events.jsonl in the data directory). Each line goes to the file in one write, whole or not at
// all, so a killed run keeps every event it sent and never leaves half a line. Main thread only.

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class EventLog {
public:
    static constexpr const char* FILE_NAME = "events.jsonl";

    // Appends to `file`, creating it and its folder when missing; an empty path keeps nothing.
    // A file that cannot be opened is reported once on standard error and events are dropped.
    // A last line without its end (a run killed while writing it, a full disk) is moved to
    // "<file>.broken", with one line on standard error, before anything is appended.
    explicit EventLog(std::filesystem::path file);
    ~EventLog();
    // The log of a data directory (an empty directory keeps nothing).
    [[nodiscard]] static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Writes `event` (a JSON object) as one line, keys in the order given. A write the disk cuts
    // short is taken back and the event dropped; the first such loss is reported.
    void Append(const nlohmann::ordered_json& event);
    [[nodiscard]] const std::filesystem::path& GetPath() const { return _path; }

private:
    void MovePartialLastLine();

    std::filesystem::path _path;
    int _fd = -1;
    bool _reportedLoss = false;
};

} // namespace engine
