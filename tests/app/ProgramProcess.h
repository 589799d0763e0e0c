#pragma once
// Runs the built program as a child process: its standard output and error each go to a file of
// their own, so long runs never block on a full pipe, and the process can be killed at any moment.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DieWithParent.h"
#include "TempFolder.h"
#include "TestPaths.h"

namespace programtest {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ProgramRun {
    int exitCode = -1;  // -1 when it ended by a signal
    int killedBy = 0;   // the signal that ended it, 0 when it exited
    std::string output; // standard output
    std::string errors; // standard error
};

class Program {
public:
    // `prefix` runs before the program (a tool that changes the user, say).
    explicit Program(std::vector<std::string> arguments, std::vector<std::string> prefix = {}) {
        static int counter = 0;
        const std::string stem = ::testing::TempDir() + "rubbledrop-run-" + std::to_string(getpid()) + "-" +
                                 std::to_string(counter++);
        _outFile = stem + ".out";
        _errFile = stem + ".err";
        std::vector<std::string> command = std::move(prefix);
        command.emplace_back(test::ProgramPath());
        command.insert(command.end(), arguments.begin(), arguments.end());
        const pid_t parent = getpid();
        _pid = fork();
        if (_pid == 0) {
            // A test that is killed (a timeout) takes its program with it.
            if (!testing_support::DieWithParent() || getppid() != parent) {
                _exit(125);
            }
            const int out = open(_outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
                _exit(126);
            }
            std::vector<char*> argv;
            for (std::string& part : command) {
                argv.push_back(part.data());
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Program() {
        if (_pid > 0 && !_waited) {
            kill(_pid, SIGKILL);
            Wait();
        }
        std::error_code ignored;
        std::filesystem::remove(_outFile, ignored);
        std::filesystem::remove(_errFile, ignored);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    [[nodiscard]] pid_t Pid() const { return _pid; }
    // True while the process has not ended (and has not been waited for).
    [[nodiscard]] bool IsRunning() {
        if (_waited) {
            return false;
        }
        int status = 0;
        const pid_t done = waitpid(_pid, &status, WNOHANG);
        if (done == _pid) {
            Record(status);
            return false;
        }
        return true;
    }
    void Kill(int signal = SIGKILL) const { kill(_pid, signal); }
    // Waits until the program has written `lines` lines to its standard output; false when it
    // ended before that.
    [[nodiscard]] bool WaitForOutputLines(std::size_t lines) {
        for (;;) {
            const bool running = IsRunning();
            const std::string output = ReadFile(_outFile);
            if (static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n')) >= lines) {
                return true;
            }
            if (!running) {
                return false;
            }
            usleep(2000);
        }
    }
    // Waits for the end and returns what the run wrote.
    ProgramRun Wait() {
        if (!_waited) {
            int status = 0;
            while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
            }
            Record(status);
        }
        _run.output = ReadFile(_outFile);
        _run.errors = ReadFile(_errFile);
        return _run;
    }

private:
    void Record(int status) {
        _waited = true;
        if (WIFEXITED(status)) {
            _run.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            _run.killedBy = WTERMSIG(status);
        }
    }

    pid_t _pid = -1;
    bool _waited = false;
    ProgramRun _run;
    std::string _outFile;
    std::string _errFile;
};

// Runs the program to its end.
inline ProgramRun RunProgram(std::vector<std::string> arguments, std::vector<std::string> prefix = {}) {
    Program program(std::move(arguments), std::move(prefix));
    return program.Wait();
}

// A fresh folder for one test's runs, removed afterwards; others may read and enter it.
class TestFolder : public testing_support::TempFolder {
public:
    TestFolder() : TempFolder("program") {
        std::filesystem::permissions(
            Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                        std::filesystem::perms::others_exec);
    }
};

} // namespace programtest
