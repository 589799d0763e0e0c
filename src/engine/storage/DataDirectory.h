#pragma once
// Where the program keeps its files (the settings store, the event logs): the folder given with
// --data-dir, else $XDG_DATA_HOME/rubbledrop, else ~/.local/share/rubbledrop.

#include <filesystem>
#include <optional>
#include <system_error>

namespace engine {

// Reads XDG_DATA_HOME and HOME from the environment. A relative override is made absolute; an
// empty or relative XDG_DATA_HOME is ignored, as the XDG rules ask. Throws std::runtime_error
// when there is neither an override nor a home folder.
[[nodiscard]] std::filesystem::path
ResolveDataDirectory(const std::optional<std::filesystem::path>& overrideDir);

// The same from given values (null for an unset variable); the environment is not read.
[[nodiscard]] std::filesystem::path
ResolveDataDirectory(const std::optional<std::filesystem::path>& overrideDir, const char* xdgDataHome,
                     const char* home);

// Creates `folder` and every missing folder above it with mode 0700 (before the umask): the
// saves and events are the player's alone. Sets `error` when one cannot be made.
void CreatePrivateFolders(const std::filesystem::path& folder, std::error_code& error);

} // namespace engine
