#pragma once
// For a child a test forks: it is killed when the test process ends, even by a timeout, so no
// program or X server outlives its test. Node's build forks nothing, so there it does nothing.

#if !defined(__EMSCRIPTEN__)
#include <csignal>
#include <sys/prctl.h>
#endif

namespace testing_support {

[[nodiscard]] inline bool DieWithParent() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0;
#endif
}

} // namespace testing_support
