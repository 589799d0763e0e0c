/*
 * Reads the CPU time used by the calling thread, or the steady wall clock where no thread clock
 * can be read.
 */
#include "engine/platform/ThreadCpuClock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool ReadThreadClock(double& seconds) {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) {
        seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
        return true;
    }
#endif
    (void)seconds;
    return false;
}

} // namespace

// Use only the difference between two readings on one thread; with the wall clock, that difference
// also includes time spent waiting.
double ThreadCpuSeconds() {
    double seconds = 0.0;
    return ReadThreadClock(seconds) ? seconds : WallSeconds();
}

bool HasThreadCpuClock() {
    double seconds = 0.0;
    return ReadThreadClock(seconds);
}

} // namespace engine
