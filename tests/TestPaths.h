#pragma once

namespace test {

// The game program the build made, to run it as a player or a script would.
const char* ProgramPath();
// The source tree, for its assets and scripts.
const char* SourceDir();

} // namespace test
