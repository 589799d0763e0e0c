/*
 * Keeps one descriptor open in append mode and sends each event through it as a single write. The
 * constructor opens the file and deals with an unfinished last line before the first Append can
 * add to it. A descriptor of -1, left by an empty path or a failed open, turns Append into a
 * no-op. Appending and the repair both go through WriteWhole, which tries to undo a short write.
 */
#include "engine/services/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Writes all of `text` at the end of `fd` in one call; true when it all went.
bool WriteWhole(int fd, const std::string& text) {
    for (;;) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written == static_cast<ssize_t>(text.size())) {
            return true;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written > 0) {
            // Half a line would glue the next event onto it: take the piece back.
            struct stat status {};
            // If 40 of 100 bytes went onto a 1000-byte file, its size is now 1040, and cutting off
            // the 40 brings it back to 1000.
            if (fstat(fd, &status) == 0) {
                if (ftruncate(fd, status.st_size - written) != 0) {
                    return false;
                }
            }
            // A short write sets no errno, yet Append prints it, so the usual cause is filled in.
            errno = ENOSPC;
        }
        return false;
    }
}

} // namespace

EventLog::EventLog(std::filesystem::path file) : _path(std::move(file)) {
    if (_path.empty()) {
        return;
    }
    std::error_code ignored;
    if (_path.has_parent_path()) {
        // A failure here is not lost: the open below then fails too and reports it.
        std::filesystem::create_directories(_path.parent_path(), ignored);
    }
    _fd = open(_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        std::cerr << "rubbledrop: cannot write the event log " << _path << " (" << std::strerror(errno)
                  << "); events are dropped\n";
        return;
    }
    MovePartialLastLine();
}

EventLog::~EventLog() {
    if (_fd >= 0) {
        close(_fd);
    }
}

std::filesystem::path EventLog::PathIn(const std::filesystem::path& dataDir) {
    // Joining an empty directory would give a relative path in the working directory, so empty
    // stays empty and turns logging off.
    return dataDir.empty() ? std::filesystem::path() : dataDir / FILE_NAME;
}

void EventLog::MovePartialLastLine() {
    const int in = open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return;
    }
    struct stat status {};
    off_t end = fstat(in, &status) == 0 ? status.st_size : 0;
    char last = '\n';
    if (end == 0 || pread(in, &last, 1, end - 1) != 1 || last == '\n') {
        close(in);
        return;
    }
    // The partial line starts after the last line end, read backwards in blocks.
    std::string tail;
    off_t start = end;
    char block[4096];
    while (start > 0) {
        const off_t from =
            start > static_cast<off_t>(sizeof block) ? start - static_cast<off_t>(sizeof block) : 0;
        const ssize_t got = pread(in, block, static_cast<std::size_t>(start - from), from);
        if (got != start - from) {
            close(in);
            return;
        }
        const std::string piece(block, static_cast<std::size_t>(got));
        // For the six bytes {a}, line end, {b the search finds index 3, so the tail is {b and
        // start becomes 4. A file without a line end is taken whole, with start 0.
        const auto lineEnd = piece.rfind('\n');
        if (lineEnd != std::string::npos) {
            tail.insert(0, piece.substr(lineEnd + 1));
            start = from + static_cast<off_t>(lineEnd) + 1;
            break;
        }
        tail.insert(0, piece);
        start = from;
    }
    close(in);

    const std::filesystem::path brokenPath = _path.string() + ".broken";
    const int broken = open(brokenPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    const bool kept = broken >= 0 && WriteWhole(broken, tail + '\n');
    if (broken >= 0) {
        close(broken);
    }
    // Cut only what is safe elsewhere; otherwise end the line where it is, so at least the next
    // event stands on its own.
    if (kept && ftruncate(_fd, start) == 0) {
        std::cerr << "rubbledrop: the event log " << _path << " ended in a partial line; moved it to "
                  << brokenPath << "\n";
    } else if (WriteWhole(_fd, "\n")) {
        std::cerr << "rubbledrop: the event log " << _path << " ended in a partial line; ended it there\n";
    }
}

void EventLog::Append(const nlohmann::ordered_json& event) {
    if (_fd < 0) {
        return;
    }
    // dump escapes line breaks inside strings, so an event stays on one line, and invalid UTF-8 is
    // replaced instead of throwing.
    const std::string line =
        event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    // The flag is never cleared, so later losses stay silent even if writes worked in between.
    if (!WriteWhole(_fd, line) && !_reportedLoss) {
        _reportedLoss = true;
        std::cerr << "rubbledrop: cannot write the event log " << _path << " (" << std::strerror(errno)
                  << "); events are dropped until it can\n";
    }
}

} // namespace engine
