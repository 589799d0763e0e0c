/*
 * Feeds frame times in seconds to app::FrameTimeWindow and checks that the frame count covers the
 * whole run while the median and the worst time come from the samples still kept.
 */
#include <gtest/gtest.h>

#include "app/FrameTimeWindow.h"

TEST(FrameTimeWindow, KeepsOnlyTheLatestFramesOfALongRun) {
    app::FrameTimeWindow window(1000);
    // An hour at 60 frames per second: slow frames first, then fast ones with one stall.
    const std::size_t hour = 60 * 60 * 60;
    for (std::size_t i = 0; i < hour; ++i) {
        const bool recent = i >= hour - 1000;
        // Of 216000 frames the last 1000 are recent: 999 of 4 ms and one of 40 ms. An old 50 ms
        // frame still kept would show as the worst.
        window.Add(!recent ? 0.050 : (i == hour - 10 ? 0.040 : 0.004));
    }
    EXPECT_EQ(window.GetFrameCount(), hour);
    EXPECT_EQ(window.GetSampleCount(), 1000u) << "the memory kept does not grow with the run";
    EXPECT_DOUBLE_EQ(window.GetMedian(), 0.004) << "old slow frames are forgotten";
    EXPECT_DOUBLE_EQ(window.GetWorst(), 0.040);
}

TEST(FrameTimeWindow, ShortAndEmptyRuns) {
    app::FrameTimeWindow window;
    EXPECT_EQ(window.GetCapacity(), app::FrameTimeWindow::DEFAULT_CAPACITY);
    EXPECT_EQ(window.GetMedian(), 0.0);
    EXPECT_EQ(window.GetWorst(), 0.0);
    for (double t : {0.003, 0.001, 0.002}) {
        window.Add(t);
    }
    EXPECT_EQ(window.GetSampleCount(), 3u);
    // The times were added out of order; sorted they are 1, 2 and 3 ms, so the middle one is 2 ms.
    EXPECT_DOUBLE_EQ(window.GetMedian(), 0.002);
    EXPECT_DOUBLE_EQ(window.GetWorst(), 0.003);
}
