// TaskMemory: blocks are reused only within their own size class, large blocks are never kept, and a
// task that ends gives back every block it took, so a steady stream of tasks stops allocating.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Task.h"
#include "platform/core/TaskMemory.h"

using Platform::Detail::TaskMemory;

namespace {

class Stepper : public Platform::Behaviour {
public:
    Platform::Task Steps(int frames) {
        for (int i = 0; i < frames; ++i) co_await Platform::WaitFrame{};
    }
    // Starts a nested task and waits for it, as the board's turn does with its animations.
    Platform::Task Nested(int frames) {
        co_await StartTask(Steps(frames));
        co_await StartTask(Steps(frames));
    }
};

}  // namespace

TEST(TaskMemoryTest, ReusesABlockOnlyForRequestsOfItsOwnSizeClass) {
    if (!TaskMemory::Pooling()) GTEST_SKIP() << "nothing is kept under AddressSanitizer";
    struct Case {
        std::size_t released;
        std::size_t requested;
        bool reused;
    };
    const std::vector<Case> cases = {
        {64, 1, true},     {64, 64, true},     {40, 64, true},    {64, 65, false},
        {128, 65, true},   {200, 129, false},  {4096, 4033, true}, {4096, 4097, false},
    };
    for (const Case& c : cases) {
        void* block = TaskMemory::Allocate(c.released);
        std::memset(block, 0xAB, c.released);
        TaskMemory::Release(block, c.released);
        void* next = TaskMemory::Allocate(c.requested);
        std::memset(next, 0xCD, c.requested);  // the whole request is writable whichever block it is
        EXPECT_EQ(next == block, c.reused) << c.released << " then " << c.requested;
        TaskMemory::Release(next, c.requested);
    }
}

TEST(TaskMemoryTest, LargeBlocksAreNotKept) {
    const std::size_t before = TaskMemory::KeptBlocks();
    void* block = TaskMemory::Allocate(TaskMemory::kLargestPooled + 1);
    TaskMemory::Release(block, TaskMemory::kLargestPooled + 1);
    EXPECT_EQ(TaskMemory::KeptBlocks(), before);
}

TEST(TaskMemoryTest, ABlockFreedOnAnotherThreadIsKeptThereAndNotHandedOutHere) {
    if (!TaskMemory::Pooling()) GTEST_SKIP() << "nothing is kept under AddressSanitizer";
    void* block = TaskMemory::Allocate(96);
    const std::size_t keptHere = TaskMemory::KeptBlocks();
    std::size_t keptThere = 0;
    std::thread([&] {
        TaskMemory::Release(block, 96);
        keptThere = TaskMemory::KeptBlocks();
    }).join();  // the thread's end gives its kept block back to the heap
    EXPECT_EQ(keptThere, 1u);
    EXPECT_EQ(TaskMemory::KeptBlocks(), keptHere);
}

TEST(TaskMemoryTest, AnEndedTaskGivesBackEveryBlockItTook) {
    if (!TaskMemory::Pooling()) GTEST_SKIP() << "nothing is kept under AddressSanitizer";
    Platform::EngineHarness engine;
    auto& stepper = engine.CreateNode("stepper").AddComponent<Stepper>();
    engine.RunFrames(1);
    const auto runOnce = [&] {
        stepper.StartTask(stepper.Nested(2));
        return engine.RunUntil([&] { return stepper.RunningTaskCount() == 0; }, 10);
    };
    ASSERT_TRUE(runOnce());  // warms the size classes up
    const std::size_t warm = TaskMemory::KeptBlocks();
    stepper.StartTask(stepper.Nested(2));
    EXPECT_LT(TaskMemory::KeptBlocks(), warm);  // the running tasks' frames and states came from the pool
    ASSERT_TRUE(engine.RunUntil([&] { return stepper.RunningTaskCount() == 0; }, 10));
    EXPECT_EQ(TaskMemory::KeptBlocks(), warm);
    ASSERT_TRUE(runOnce());
    EXPECT_EQ(TaskMemory::KeptBlocks(), warm);  // the same blocks served again, none lost
}
