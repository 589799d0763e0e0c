#pragma once
// Window tests and windowed runs of the program each get an X server of their own when Xvfb is
// installed: started with -displayfd, so the server itself takes a free display number and says
// which once it accepts connections. Any number of tests can then start at once without racing for
// a number, and no server goes away before the window that uses it has closed. Without Xvfb they
// use $DISPLAY, and skip when there is none. A server that does not start fails the test with the
// server's own words, never as the program's failure.
// The windowed processes run without leak detection: Mesa's GL driver and the session bus keep
// allocations for the life of the process, which the sanitizer would count against the test; the
// address and undefined-behaviour checks stay on.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace windowtest {

constexpr const char* CHILD_VARIABLE = "RUBBLEDROP_WINDOW_TEST_CHILD";
// A loaded machine may take long to start a server; one that has not answered by then never will.
constexpr int SERVER_START_TIMEOUT_MS = 60000;

inline bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The Xvfb program on the PATH, empty when there is none.
inline std::string XvfbPath() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

inline bool IsChild() {
    return std::getenv(CHILD_VARIABLE) != nullptr;
}

inline int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// This test program's own path.
inline std::string SelfPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// The display one windowed test runs on, for as long as the object lives.
class TestDisplay {
public:
    enum class State { Ready, Missing, Failed };

    TestDisplay() {
        const std::string xvfb = XvfbPath();
        if (!xvfb.empty()) {
            Start(xvfb);
        } else if (HasDisplay()) {
            _name = std::getenv("DISPLAY");
            _state = State::Ready;
        } else {
            _state = State::Missing;
            _error = "no display and no Xvfb to make one";
        }
    }
    ~TestDisplay() { Stop(); }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    [[nodiscard]] State GetState() const { return _state; }
    // The display's name, ":7" say; empty unless ready.
    [[nodiscard]] const std::string& GetName() const { return _name; }
    // Why there is no display: none to be had, or what the server said when it failed.
    [[nodiscard]] const std::string& GetError() const { return _error; }
    // Environment assignments for a shell command that opens a window on this display.
    [[nodiscard]] std::string CommandPrefix() const {
        return "DISPLAY='" + _name + "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    }

private:
    void Start(const std::string& xvfb) {
        _state = State::Failed;
        _logFile =
            std::filesystem::path(::testing::TempDir()) /
            ("rubbledrop-xvfb-" + std::to_string(getpid()) + "-" + std::to_string(_counter++) + ".log");
        // Everything the child needs is made before the fork: it only redirects and runs the server.
        int ready[2];
        const int log = open(_logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (log < 0 || null < 0 || pipe2(ready, O_CLOEXEC) != 0) {
            _error = "no log or pipe for Xvfb: " + std::string(std::strerror(errno));
            CloseAll({log, null});
            return;
        }
        const std::string fd = std::to_string(ready[1]);
        const pid_t parent = getpid();
        _pid = fork();
        if (_pid < 0) {
            _error = "could not start Xvfb: " + std::string(std::strerror(errno));
            CloseAll({log, null, ready[0], ready[1]});
            return;
        }
        if (_pid == 0) {
            // The server goes with the test, even when the test is killed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) {
                _exit(126);
            }
            if (dup2(null, 0) < 0 || dup2(log, 1) < 0 || dup2(log, 2) < 0 ||
                fcntl(ready[1], F_SETFD, 0) != 0) {
                _exit(126);
            }
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        CloseAll({log, null, ready[1]});
        std::string number;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(SERVER_START_TIMEOUT_MS);
        bool ended = false;
        while (!ended && number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                break;
            }
            pollfd wait{ready[0], POLLIN, 0};
            const int polled = poll(&wait, 1, static_cast<int>(left));
            if (polled < 0 && errno == EINTR) {
                continue;
            }
            char buffer[32];
            const ssize_t got = polled > 0 ? read(ready[0], buffer, sizeof(buffer)) : 0;
            if (got < 0 && errno == EINTR) {
                continue;
            }
            ended = got <= 0 && polled > 0;
            number.append(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
        }
        close(ready[0]);
        if (number.find('\n') != std::string::npos &&
            number.find_first_not_of("0123456789\n") == std::string::npos) {
            _name = ":" + number.substr(0, number.find('\n'));
            _state = State::Ready;
            return;
        }
        _error = std::string(ended ? "Xvfb exited before it took a display"
                                   : "Xvfb took no display within " +
                                         std::to_string(SERVER_START_TIMEOUT_MS) + " ms") +
                 ": " + ReadLog();
        Stop();
    }

    static void CloseAll(std::initializer_list<int> fds) {
        for (const int fd : fds) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }

    void Stop() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
            }
            _pid = -1;
        }
        if (!_logFile.empty()) {
            std::error_code ignored;
            std::filesystem::remove(_logFile, ignored);
        }
    }

    [[nodiscard]] std::string ReadLog() const {
        std::ifstream in(_logFile);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return text.empty() ? "(it wrote nothing)" : text;
    }

    static inline int _counter = 0;
    State _state = State::Missing;
    pid_t _pid = -1;
    std::string _name;
    std::string _error;
    std::filesystem::path _logFile;
};

// Makes `display` for the rest of the test: skips the test when there is no display to be had,
// and fails it when a server would not start.
#define WINDOW_TEST_DISPLAY(display)                                                                         \
    windowtest::TestDisplay display;                                                                         \
    if ((display).GetState() == windowtest::TestDisplay::State::Missing) {                                   \
        GTEST_SKIP() << (display).GetError();                                                                \
    }                                                                                                        \
    if ((display).GetState() != windowtest::TestDisplay::State::Ready) {                                     \
        FAIL() << "the X server did not start, so nothing of the test ran: " << (display).GetError();        \
    }                                                                                                        \
    static_assert(true)

// In the parent: runs the current test in a child on a display of its own and takes its verdict,
// then returns from the test. In the child: falls through to the test body.
#define WINDOW_TEST_IN_CHILD()                                                                               \
    do {                                                                                                     \
        if (!windowtest::IsChild()) {                                                                        \
            WINDOW_TEST_DISPLAY(childDisplay);                                                               \
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();                      \
            const std::string command = std::string(windowtest::CHILD_VARIABLE) + "=1 " +                    \
                                        childDisplay.CommandPrefix() + "'" + windowtest::SelfPath() +        \
                                        "' --gtest_filter=" + info->test_suite_name() + "." + info->name() + \
                                        " 1>&2";                                                             \
            ASSERT_EQ(windowtest::ExitCode(std::system(command.c_str())), 0) << "the window test failed";    \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)

} // namespace windowtest
