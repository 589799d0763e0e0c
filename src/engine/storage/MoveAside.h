#pragma once
// Setting a file that cannot be used aside without losing or changing it.

#include <filesystem>

namespace engine {

// Renames `file` to the first free name of "<file>.broken", "<file>.broken.2", ... and returns
// it. A name already taken is never overwritten, even by a file that appears meanwhile. SQLite's
// companions of the file ("-wal", "-shm", "-journal"), when present, move with it under the new
// name, so the pair still opens as it was. Throws std::runtime_error naming the file when it
// cannot be renamed.
std::filesystem::path MoveAside(const std::filesystem::path& file);

} // namespace engine
