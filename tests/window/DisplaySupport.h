#pragma once
// Window tests run their body in a child process of the test program: under xvfb-run (a virtual
// display) when there is no display, and skipped only when there is neither a display nor
// xvfb-run. The child runs without leak detection: Mesa's GL driver and the session bus keep
// allocations for the life of the process, which the sanitizer would count against the test; the
// address and undefined-behaviour checks stay on.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace windowtest {

constexpr const char* CHILD_VARIABLE = "RUBBLEDROP_WINDOW_TEST_CHILD";

inline bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

inline bool HasXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

inline bool IsChild() {
    return std::getenv(CHILD_VARIABLE) != nullptr;
}

// What to put before a command that opens a window: a display if needed, no leak detection.
inline std::string WindowCommandPrefix() {
    std::string prefix = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" ";
    if (!HasDisplay()) {
        prefix += "xvfb-run -a -s '-screen 0 1280x1024x24' ";
    }
    return prefix;
}

inline int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// This test program's own path (read here: inside xvfb-run, /proc/self would be the script).
inline std::string SelfPath() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// In the parent: runs the current test in a child and takes its verdict, then returns from the
// test. In the child: falls through to the test body.
#define WINDOW_TEST_IN_CHILD()                                                                               \
    do {                                                                                                     \
        if (!windowtest::IsChild()) {                                                                        \
            if (!windowtest::HasDisplay() && !windowtest::HasXvfb()) {                                       \
                GTEST_SKIP() << "no display and no xvfb-run to make one";                                    \
            }                                                                                                \
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();                      \
            const std::string command = std::string(windowtest::CHILD_VARIABLE) + "=1 " +                    \
                                        windowtest::WindowCommandPrefix() + "'" + windowtest::SelfPath() +   \
                                        "' --gtest_filter=" + info->test_suite_name() + "." + info->name() + \
                                        " 1>&2";                                                             \
            ASSERT_EQ(windowtest::ExitCode(std::system(command.c_str())), 0) << "the window test failed";    \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)

} // namespace windowtest
