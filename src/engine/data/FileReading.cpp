/*
 * Reads a whole file into a string, provided it is a regular file within a byte cap; failures are
 * thrown as std::runtime_error with the path in front. Type and size are taken from the open
 * descriptor, not the path, so they describe the very file that is read. Fail does not return, so
 * the descriptor has to be closed before it is called.
 */
#include "engine/data/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error(file.string() + ": " + reason);
}

} // namespace

std::string DescribeFileType(unsigned mode) {
    // The mask drops the permission bits and leaves only the type.
    switch (mode & S_IFMT) {
    case S_IFREG:
        return "a regular file";
    case S_IFDIR:
        return "a folder";
    case S_IFIFO:
        return "a FIFO";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    // ReadRegularFile does not get here for a link, because its open follows links to their
    // target.
    case S_IFLNK:
        return "a symbolic link";
    default:
        return "not a regular file";
    }
}

std::string ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string_view kind) {
    // Non-blocking, so that opening a FIFO without a writer returns at once instead of waiting.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Fail(file, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const std::string what = DescribeFileType(status.st_mode);
        close(fd);
        Fail(file, "is " + what + ", not a regular file");
    }
    // Closes the descriptor and throws, so nothing after a call to it runs.
    const auto tooLarge = [&](const std::string& size) {
        close(fd);
        Fail(file, "is " + size + " bytes, more than the " + std::to_string(maxBytes) + " " +
                       std::string(kind) + " may hold");
    };
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        tooLarge(std::to_string(status.st_size));
    }
    std::string text;
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    for (;;) {
        // Growing before each read keeps the requested length above 0, so a result of 0 can only
        // mean the end of the file. The buffer may reach one byte past the cap: with a cap of 100
        // and a 100-byte file it grows to 101, the next read returns 0 and the file is accepted,
        // while a 101st byte would fill it and be refused.
        if (got == text.size()) {
            // The file may have grown since fstat: read on, within the cap.
            if (text.size() > maxBytes) {
                tooLarge("more than " + std::to_string(maxBytes));
            }
            text.resize(std::min(maxBytes + 1, text.size() + 4096));
        }
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        // A signal interrupted the read before any data came, so it is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            close(fd);
            Fail(file, std::string("cannot be read (") + std::strerror(error) + ")");
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    // Cuts off the zero bytes that were never read into, left by the last growth or by a file that
    // shrank.
    text.resize(got);
    if (got > maxBytes) {
        Fail(file,
             "is more than the " + std::to_string(maxBytes) + " bytes " + std::string(kind) + " may hold");
    }
    return text;
}

} // namespace engine
