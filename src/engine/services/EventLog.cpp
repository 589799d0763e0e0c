#include "engine/services/EventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/data/FileReading.h"
#include "engine/storage/DataDirectory.h"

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
        CreatePrivateFolders(_path.parent_path(), ignored);
    }
    // Never through a link (the events would go to its target), never blocking on a FIFO.
    _fd = open(_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY,
               0644);
    struct stat status {};
    const char* refusal = nullptr;
    std::string what;
    if (_fd < 0) {
        refusal = errno == ELOOP ? "is a symbolic link" : std::strerror(errno);
    } else if (fstat(_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        what = "is " + DescribeFileType(status.st_mode) + ", not a regular file";
        refusal = what.c_str();
        close(_fd);
        _fd = -1;
    }
    if (refusal != nullptr) {
        std::cerr << "rubbledrop: cannot write the event log " << _path << " (" << refusal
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

namespace {

// The offset after the log's last line end (0 when it has none), reading backwards block by
// block: each byte once, however long the partial line is.
bool FindLastLineStart(int fd, off_t end, off_t& start) {
    char block[64 * 1024];
    off_t at = end;
    while (at > 0) {
        const off_t from = at > static_cast<off_t>(sizeof block) ? at - static_cast<off_t>(sizeof block) : 0;
        const ssize_t got = pread(fd, block, static_cast<std::size_t>(at - from), from);
        if (got != at - from) {
            return false;
        }
        for (ssize_t i = got; i > 0; --i) {
            if (block[i - 1] == '\n') {
                start = from + i;
                return true;
            }
        }
        at = from;
    }
    start = 0;
    return true;
}

// The backup file beside the log, "<log>.broken", appended to: earlier partial lines stay in it.
// Never through a link and never into anything but a regular file; when "<log>.broken" is one,
// ".broken.2", ... is taken instead. `sizeBefore` is its length before this run's lines.
int OpenBackup(const std::filesystem::path& log, std::filesystem::path& opened, off_t& sizeBefore) {
    for (int n = 1; n < 1000; ++n) {
        opened = log.string() + (n == 1 ? ".broken" : ".broken." + std::to_string(n));
        const int fd =
            open(opened.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (fd < 0 && errno != ELOOP && errno != ENXIO) {
            return -1;
        }
        struct stat status {};
        if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            sizeBefore = status.st_size;
            return fd;
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    errno = EEXIST;
    return -1;
}

// Copies [from, to) of `in` to `out`, then a line end; false when any of it did not go.
bool CopyRange(int in, int out, off_t from, off_t to) {
    char block[64 * 1024];
    for (off_t at = from; at < to;) {
        const auto want =
            static_cast<std::size_t>(std::min<off_t>(to - at, static_cast<off_t>(sizeof block)));
        const ssize_t got = pread(in, block, want, at);
        if (got <= 0 || !WriteWhole(out, std::string(block, static_cast<std::size_t>(got)))) {
            return false;
        }
        at += got;
    }
    return WriteWhole(out, "\n");
}

} // namespace

void EventLog::MovePartialLastLine() {
    struct stat status {};
    const off_t end = fstat(_fd, &status) == 0 ? status.st_size : 0;
    char last = '\n';
    if (end == 0 || pread(_fd, &last, 1, end - 1) != 1 || last == '\n') {
        return;
    }
    off_t start = 0;
    if (!FindLastLineStart(_fd, end, start)) {
        return;
    }
    std::filesystem::path brokenPath;
    off_t brokenSize = 0;
    const int broken = OpenBackup(_path, brokenPath, brokenSize);
    const bool kept = broken >= 0 && CopyRange(_fd, broken, start, end);
    if (broken >= 0) {
        if (!kept) {
            // Take back half a copy; the log itself keeps the line either way.
            const int ignored = ftruncate(broken, brokenSize);
            (void)ignored;
        }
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
