#include "engine/services/EventLog.h"

#include <iostream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {

EventLog::EventLog(std::filesystem::path file) : _path(std::move(file)) {
    if (_path.empty()) {
        return;
    }
    std::error_code ignored;
    if (_path.has_parent_path()) {
        std::filesystem::create_directories(_path.parent_path(), ignored);
    }
    _out.open(_path, std::ios::app | std::ios::binary);
    if (!_out) {
        std::cerr << "rubbledrop: cannot write the event log " << _path << "; events are dropped\n";
    }
}

std::filesystem::path EventLog::PathIn(const std::filesystem::path& dataDir) {
    return dataDir.empty() ? std::filesystem::path() : dataDir / FILE_NAME;
}

void EventLog::Append(const nlohmann::ordered_json& event) {
    if (!_out.is_open()) {
        return;
    }
    _out << event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    _out.flush();
}

} // namespace engine
