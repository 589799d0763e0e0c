#pragma once
// Looking at a settings file from outside the store: its bytes, its rows as another process reads
// them, SQL run on it by another connection, and code run as a user who cannot pass permissions.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace storetest {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// A second connection that reads the file as another process would.
inline std::map<std::string, std::string> ReadTable(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::map<std::string, std::string> rows;
    sqlite3_stmt* select = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &select, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
        rows[std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(select, 0)))] =
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                        static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

inline void ExecOn(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Runs `body` in a child process that permissions bind: as it is when the tests are not run by
// root, else as the user "nobody". Returns what `body` returned, or a text saying how the child
// ended.
inline std::string RunUnprivileged(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        constexpr uid_t NOBODY = 65534;
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
            _exit(3);
        }
        const std::string result = body();
        const ssize_t written = write(channel[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 4);
    }
    close(channel[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child ended with status " + std::to_string(status);
    }
    return result;
}

} // namespace storetest
