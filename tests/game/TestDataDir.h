/*
 * The constructor creates the directory under the test framework's temporary path and the
 * destructor deletes it with its contents. Whatever writes into it must therefore be destroyed
 * first, so declare it before the engine.
 */
#pragma once
// A fresh, empty data directory for one test, removed again afterwards.

#include <atomic>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace testing_support {

class TestDataDir {
public:
    TestDataDir() {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name =
            info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "dir";
        // The process id separates test programs running in parallel, and the counter separates
        // several directories within one test.
        _path = std::filesystem::path(::testing::TempDir()) /
                ("rubbledrop-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TestDataDir() {
        // With an error code the removal reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TestDataDir(const TestDataDir&) = delete;
    TestDataDir& operator=(const TestDataDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] std::filesystem::path Settings() const { return _path / "settings.sqlite"; }

private:
    std::filesystem::path _path;
};

} // namespace testing_support
