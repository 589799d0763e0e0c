/*
 * Checks the order in which the data directory is chosen: an override, then the XDG path, then the
 * home directory, with an error when none is usable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "engine/storage/DataDirectory.h"

namespace {

using engine::ResolveDataDirectory;
namespace fs = std::filesystem;

TEST(DataDirectoryTest, OverrideThenXdgThenHome) {
    struct Case {
        std::optional<fs::path> overrideDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // A relative XDG value is passed over, not resolved: "relative/xdg" with "/home/p" gives the
    // path under home.
    const Case cases[] = {
        {fs::path("/srv/data"), "/xdg", "/home/p", "/srv/data"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/rubbledrop"},
        {std::nullopt, nullptr, "/home/p", "/home/p/.local/share/rubbledrop"},
        {std::nullopt, "", "/home/p", "/home/p/.local/share/rubbledrop"},
        {std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/rubbledrop"},
        {fs::path(""), "/xdg", "/home/p", "/xdg/rubbledrop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveDataDirectory(c.overrideDir, c.xdg, c.home), c.expected);
    }
    // A relative override, unlike a relative XDG value, is accepted and made absolute against the
    // current directory.
    EXPECT_EQ(ResolveDataDirectory(fs::path("saves"), nullptr, nullptr), fs::current_path() / "saves");
    EXPECT_THROW((void)ResolveDataDirectory(std::nullopt, nullptr, nullptr), std::runtime_error);
    EXPECT_THROW((void)ResolveDataDirectory(std::nullopt, "", ""), std::runtime_error);
}

} // namespace
