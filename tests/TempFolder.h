#pragma once
// A fresh folder of one test under the test temporary folder, removed with all it holds when the
// object goes, whether the test passed, failed or stopped at an assertion. Its name carries the
// process, a counter and the test, so parallel tests and repeated ones never share one.

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

namespace testing_support {

class TempFolder {
public:
    // `label` tells a test's folders apart in a listing; it is part of the name only.
    explicit TempFolder(const std::string& label = "") {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string test =
            info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "setup";
        std::string name =
            "rubbledrop-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + test;
        if (!label.empty()) {
            name += "-" + label;
        }
        // Parameterised test names hold slashes.
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        _path = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // A test may have taken its own permissions away to provoke an error; give them back first.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(
                 _path, std::filesystem::directory_options::skip_permission_denied, ignored)) {
            if (!entry.is_symlink(ignored)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

} // namespace testing_support
