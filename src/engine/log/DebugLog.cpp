/*
 * Sends lines to the chosen stream while verbose is on, flushing after each line.
 */
#include "engine/log/DebugLog.h"

#include <iostream>

namespace engine {

DebugLog::DebugLog(bool verbose) : _out(&std::cerr), _verbose(verbose) {}

void DebugLog::Write(std::string_view line) const {
    if (_verbose) {
        *_out << line << std::endl;
    }
}

} // namespace engine
