#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/platform/ThreadCpuClock.h"

namespace {

using WallClock = std::chrono::steady_clock;

double WallSecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

// Spins until the calling thread's clock has advanced by `seconds` (or ten wall seconds pass).
double SpinFor(double seconds) {
    const double start = engine::ThreadCpuSeconds();
    const WallClock::time_point wallStart = WallClock::now();
    volatile unsigned sink = 0;
    while (engine::ThreadCpuSeconds() - start < seconds && WallSecondsSince(wallStart) < 10.0) {
        for (int i = 0; i < 1000; ++i) {
            sink = sink + static_cast<unsigned>(i);
        }
    }
    return engine::ThreadCpuSeconds() - start;
}

TEST(ThreadCpuClock, CountsTheThreadsWorkButNotItsSleepNorOtherThreads) {
    if (!engine::HasThreadCpuClock()) {
        GTEST_SKIP() << "no thread clock here: the figure is wall time";
    }
    // Working, the clock advances, never faster than the wall clock.
    const WallClock::time_point wallStart = WallClock::now();
    const double worked = SpinFor(0.02);
    const double wall = WallSecondsSince(wallStart);
    EXPECT_GE(worked, 0.02);
    EXPECT_LE(worked, wall + 1e-3);

    // Sleeping, and waiting while another thread works, it hardly moves.
    std::atomic<bool> stop{false};
    double otherWorked = 0.0;
    const double before = engine::ThreadCpuSeconds();
    std::thread other([&] {
        otherWorked = SpinFor(0.1);
        stop = true;
    });
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    other.join();
    const double waited = engine::ThreadCpuSeconds() - before;
    EXPECT_GE(otherWorked, 0.1);
    EXPECT_LT(waited, 0.05);
}

} // namespace
