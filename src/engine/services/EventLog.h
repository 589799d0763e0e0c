#pragma once
// The outside services' local end: every event is appended as one JSON line to a file
// (events.jsonl in the data directory). Lines are flushed as they are written, so a killed run
// keeps every event it sent. Main thread only.

#include <filesystem>
#include <fstream>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class EventLog {
public:
    static constexpr const char* FILE_NAME = "events.jsonl";

    // Appends to `file`, creating it and its folder when missing; an empty path keeps nothing.
    // A file that cannot be opened is reported once on standard error and events are dropped.
    explicit EventLog(std::filesystem::path file);
    // The log of a data directory (an empty directory keeps nothing).
    [[nodiscard]] static std::filesystem::path PathIn(const std::filesystem::path& dataDir);

    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Writes `event` (a JSON object) as one line, keys in the order given.
    void Append(const nlohmann::ordered_json& event);
    [[nodiscard]] const std::filesystem::path& GetPath() const { return _path; }

private:
    std::filesystem::path _path;
    std::ofstream _out;
};

} // namespace engine
