#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

using namespace std::chrono_literals;
using Platform::Log;
using Platform::LogLevel;
using Platform::OneShotSignal;
using Platform::WorkerPool;

TEST(WorkerPool, RunsEveryJobOffTheCallingThread) {
    std::atomic<int> done{0};
    std::atomic<bool> ranElsewhere{true};
    const auto caller = std::this_thread::get_id();
    {
        WorkerPool pool(3);
        for (int i = 0; i < 200; ++i) {
            pool.Run([&] {
                if (std::this_thread::get_id() == caller) ranElsewhere = false;
                ++done;
            });
        }
    }  // the destructor finishes the queue before joining
    EXPECT_EQ(done, 200);
    EXPECT_TRUE(ranElsewhere);
}

TEST(WorkerPool, AThrowingJobIsLoggedAndThePoolGoesOn) {
    Log::SetEchoToStderr(false);
    Log::ClearRecent();
    WorkerPool pool(1);
    OneShotSignal after;
    pool.Run([] { throw std::runtime_error("boom"); });
    pool.Run([&] { after.Set(); });
    EXPECT_TRUE(after.WaitFor(5s));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "WORKER: job failed: boom -> dropped"));
}

TEST(WorkerPool, RefusesWorkAfterShutdown) {
    WorkerPool pool(1);
    pool.Shutdown();
    pool.Shutdown();
    EXPECT_THROW(pool.Run([] {}), std::logic_error);
    EXPECT_THROW(WorkerPool(0), std::invalid_argument);
}

// A job that waits on the pool's stop token (as a network fetch does) lets the destructor return at once,
// and a job still queued sees the stop requested before it starts.
TEST(WorkerPool, DestructionRequestsStopBeforeJoining) {
    OneShotSignal started;
    std::atomic<bool> queuedSawStop{false};
    auto pool = std::make_unique<WorkerPool>(1);
    pool->Run([&started, stop = pool->StopToken()] {
        started.Set();
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait_for(lock, stop, 60s, [] { return false; });
    });
    pool->Run([&queuedSawStop, stop = pool->StopToken()] { queuedSawStop = stop.stop_requested(); });
    ASSERT_TRUE(started.WaitFor(5s));
    const auto start = std::chrono::steady_clock::now();
    pool.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(queuedSawStop);
}

TEST(OneShotSignal, WakesWaitersOnceSetAndStaysSet) {
    OneShotSignal signal;
    EXPECT_FALSE(signal.IsSet());
    EXPECT_FALSE(signal.WaitFor(1ms));
    std::thread setter([&] {
        std::this_thread::sleep_for(10ms);
        signal.Set();
    });
    signal.Wait();
    setter.join();
    EXPECT_TRUE(signal.IsSet());
    EXPECT_TRUE(signal.WaitFor(0ms));
}

TEST(OneShotSignal, SharedPoolHandsResultsBack) {
    OneShotSignal signal;
    int result = 0;
    WorkerPool::Shared().Run([&] {
        result = 42;
        signal.Set();
    });
    ASSERT_TRUE(signal.WaitFor(5s));
    EXPECT_EQ(result, 42);  // Set/IsSet order the write before the read
}

// A waiter may destroy its signal as soon as it sees it set, while the worker's Set is still returning:
// Set must be done with the signal by then. Each round destroys the signal at once, on the waiter's
// stack; a Set that notified after releasing the lock touched a dead signal now and then (a crash, or a
// report under the sanitizers).
TEST(OneShotSignal, AWaiterMayDestroyItsSignalAsSoonAsItIsSet) {
    for (int round = 0; round < 2000; ++round) {
        auto signal = std::make_unique<OneShotSignal>();
        OneShotSignal* const raw = signal.get();
        WorkerPool::Shared().Run([raw] { raw->Set(); });
        ASSERT_TRUE(signal->WaitFor(5s)) << "round " << round;
    }
}
