#include "engine/platform/LastingFiles.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void KeepCommittedFiles() {
#if defined(__EMSCRIPTEN__)
    // The page (web/shell.html) defines the copy; the node build has none and writes real files.
    EM_ASM({
        if (Module["rubbledropKeepFiles"]) {
            Module["rubbledropKeepFiles"]();
        }
    });
#endif
}

} // namespace engine
