#pragma once
// Reading a whole file the game is given: only a regular file, and only up to a size that fits
// its kind. A FIFO in a file's place would hang the read (and its open), a link to a device such
// as /dev/zero would read until memory runs out.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Designer files: levels, block sets, the tuning, the tables; the largest shipped one is 63 KB.
inline constexpr std::size_t MAX_DESIGNER_FILE_BYTES = 16u * 1024u * 1024u;
// The remote values: four short texts.
inline constexpr std::size_t MAX_REMOTE_CONFIG_BYTES = 1024u * 1024u;
// One stored record's text; the game's are a few kilobytes.
inline constexpr std::size_t MAX_RECORD_BYTES = 16u * 1024u * 1024u;

// The whole of `file`. Throws std::runtime_error "<file>: ..." when it cannot be opened, is not a
// regular file (naming what it is), or holds more than `maxBytes` (naming `kind`, "a designer
// file" say). The open never blocks.
[[nodiscard]] std::string ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes,
                                          std::string_view kind);

// What a file of this mode is, for messages: "a FIFO", "a folder", "a character device", ...
[[nodiscard]] std::string DescribeFileType(unsigned mode);

} // namespace engine
