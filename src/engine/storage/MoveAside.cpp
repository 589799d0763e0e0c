#include "engine/storage/MoveAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr std::array<const char*, 3> COMPANIONS{"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// Renames unless `to` exists; false with errno EEXIST when it does.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(__EMSCRIPTEN__)
    // No renameat2 nor hard links in the browser's file system; one thread owns the files there,
    // so nothing can take the name between the look and the rename.
    if (access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
#else
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the no-replace rename: a hard link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    unlink(from.c_str());
    return true;
#endif
}

// symlink_status looks at the link itself, so a dangling link also counts as taken. Checking the
// companion names too keeps leftovers beside a candidate from blocking this move or being paired
// with the wrong file.
bool AnyExists(const std::filesystem::path& candidate) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored))) {
        return true;
    }
    for (const char* companion : COMPANIONS) {
        if (std::filesystem::exists(
                std::filesystem::symlink_status(WithSuffix(candidate, companion), ignored))) {
            return true;
        }
    }
    return false;
}

} // namespace

std::filesystem::path MoveAside(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        // With settings.db.broken already present, n = 1 is skipped and n = 2 gives
        // settings.db.broken.2.
        const auto candidate = WithSuffix(file, n == 1 ? ".broken" : ".broken." + std::to_string(n));
        if (AnyExists(candidate)) {
            continue;
        }
        if (!RenameWithoutReplacing(file, candidate)) {
            if (errno == EEXIST) {
                continue; // taken since the look
            }
            throw std::runtime_error("settings file \"" + file.string() + "\": cannot move it to \"" +
                                     candidate.string() + "\" (" + std::strerror(errno) + ")");
        }
        for (const char* companion : COMPANIONS) {
            const auto from = WithSuffix(file, companion);
            std::error_code ignored;
            // A log left behind would be played into the fresh file that takes the old name.
            if (std::filesystem::exists(std::filesystem::symlink_status(from, ignored)) &&
                !RenameWithoutReplacing(from, WithSuffix(candidate, companion))) {
                throw std::runtime_error("settings file \"" + file.string() + "\": moved it to \"" +
                                         candidate.string() + "\" but cannot move \"" + from.string() +
                                         "\" beside it (" + std::strerror(errno) + ")");
            }
        }
        return candidate;
    }
}

} // namespace engine
