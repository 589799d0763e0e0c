/*
 * Checks that actions queued from another thread run in order on the thread that runs the frame,
 * and that one queued during a drain waits for the next frame.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/MainThreadQueue.h"

TEST(MainThreadQueue, ActionsFromOtherThreadsRunInOrderOnTheMainThreadInALaterFrame) {
    engine::Engine engine;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool onMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            engine.GetMainThreadQueue().Enqueue([&, i] {
                order.push_back(i);
                onMain = onMain && std::this_thread::get_id() == mainThread;
            });
        }
    });
    // After the join the vector can be read without a race, and its being empty shows that Enqueue
    // ran nothing itself.
    worker.join();
    EXPECT_TRUE(order.empty());
    engine.RunFrame(0);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_TRUE(onMain);
}

TEST(MainThreadQueue, ActionQueuedWhileDrainingWaitsForTheNextFrame) {
    engine::Engine engine;
    int runs = 0;
    engine.GetMainThreadQueue().Enqueue([&] {
        ++runs;
        // If this ran in the same drain, an action that queues itself again would never let the
        // frame end.
        engine.GetMainThreadQueue().Enqueue([&] { ++runs; });
    });
    engine.RunFrame(0);
    EXPECT_EQ(runs, 1);
    engine.RunFrame(0);
    EXPECT_EQ(runs, 2);
}
