/*
 * Checks the queue that carries work from other threads to the one that drains it. Post stores a
 * callback, and Drain runs the batch waiting at its start, in order, and returns how many it took.
 * The queue and the log are shared by the whole process, so the tests first clear what they use.
 */
#include "platform/core/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

using Platform::Log;
using Platform::LogLevel;
using Platform::MainThreadQueue;

TEST(MainThreadQueue, RunsPostedCallbacksInOrderOnDrainOnly) {
    MainThreadQueue::Clear();
    std::vector<int> ran;
    std::thread worker([&] {
        MainThreadQueue::Post([&] { ran.push_back(1); });
        MainThreadQueue::Post([&] { ran.push_back(2); });
    });
    // The join ends all posting before ran is looked at, so the test reads it without a lock.
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThreadQueue::Drain(), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
}

TEST(MainThreadQueue, CallbackPostedWhileDrainingWaitsForTheNextDrain) {
    MainThreadQueue::Clear();
    int later = 0;
    MainThreadQueue::Post([&] { MainThreadQueue::Post([&] { ++later; }); });
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(later, 1);
}

TEST(MainThreadQueue, AThrowingCallbackIsLoggedAndTheRestOfTheBatchStillRuns) {
    MainThreadQueue::Clear();
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
    int after = 0;
    MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
    MainThreadQueue::Post([&] { ++after; });
    // The throwing callback counts too, hence 2.
    EXPECT_EQ(MainThreadQueue::Drain(), 2);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "ENGINE: main-thread callback failed: boom -> skipped"));
}
