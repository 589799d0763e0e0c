#include "TestPaths.h"

// Only this file is compiled with the build's absolute paths, so every other test file compiles
// the same wherever the tree is checked out (and a compiler cache shares it between checkouts).
namespace test {

const char* ProgramPath() {
    return RUBBLEDROP_BINARY;
}

const char* SourceDir() {
    return RUBBLEDROP_SOURCE_DIR;
}

} // namespace test
