/*
 * Chooses the data folder and, as a separate step, creates it. The resolver that reads the
 * environment hands its values to the other one, which tries the override, XDG_DATA_HOME and HOME
 * in turn and creates nothing.
 */
#include "engine/storage/DataDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr const char* APP_FOLDER = "rubbledrop";

} // namespace

std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& overrideDir) {
    return ResolveDataDirectory(overrideDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& overrideDir,
                                           const char* xdgDataHome, const char* home) {
    if (overrideDir && !overrideDir->empty()) {
        return std::filesystem::absolute(*overrideDir);
    }
    if (xdgDataHome != nullptr && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / APP_FOLDER;
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / APP_FOLDER;
    }
    throw std::runtime_error("no data folder: HOME is not set; pass --data-dir DIR");
}

void CreatePrivateFolders(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    std::filesystem::path made;
    // Goes from the root down, so a parent is there before its child: /a/b makes /a, then /a/b.
    for (const auto& part : folder.lexically_normal()) {
        made /= part;
        // A trailing slash gives an empty last part, and the root cannot be made.
        if (part.empty() || made == made.root_path()) {
            continue;
        }
        // EEXIST also comes when a plain file has the name; the check after the loop catches that
        // for the last part.
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            error = std::error_code(errno, std::generic_category());
            return;
        }
    }
    if (!std::filesystem::is_directory(folder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
}

} // namespace engine
