// Frame tasks: when each wait resumes, how tasks wait for each other, and every way a task is stopped
// (from inside, from another task, by its node or component going away) without a frame outliving
// its component.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneTrace.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/core/TaskScheduler.h"
#include "platform/core/Time.h"

using Platform::EngineHarness;
using Platform::Task;
using Platform::TaskHandle;
using Platform::WaitEndOfFrame;
using Platform::WaitFrame;
using Platform::WaitSeconds;
using SceneTest::Record;
using SceneTest::Trace;
using Strings = std::vector<std::string>;

namespace {

// Stamps an entry with the frame count, such as "late@1". The count rises only after a frame's
// work is done, so the first frame run after the fixture's own still stamps 1.
std::string At(const std::string& what) {
    return what + "@" + std::to_string(Platform::Time::FrameCount());
}

// Needed beside the per-component counters because those can't be read once a reset has destroyed
// their components.
int liveFrames = 0;  // frames holding a FrameGuard, across all components

// A local of a coroutine frame: its destructor tells when the frame is destroyed.
struct FrameGuard {
    // Points into the component that owns the task. The destructor writes through it, so the
    // component must outlive the coroutine frame.
    int* destroyed;
    explicit FrameGuard(int* counter) : destroyed(counter) { ++liveFrames; }
    ~FrameGuard() {
        ++*destroyed;
        --liveFrames;
    }
};

// A component with the tasks the tests start; the trace shows when each step ran.
class Worker : public Platform::Behaviour {
public:
    // Set by the test from what StartTask returns, so a task can read its own handle only after
    // its first wait.
    TaskHandle self;
    TaskHandle other;
    int framesDestroyed = 0;

    // The name is taken by value so that the coroutine frame holds its own copy; a reference to
    // the caller's temporary would dangle after the first wait. With 0 frames the task ends
    // without waiting.
    Task Steps(std::string name, int frames) {
        FrameGuard guard(&framesDestroyed);
        for (int i = 0; i < frames; ++i) {
            Record(At(name + std::to_string(i)));
            co_await WaitFrame{};
        }
        Record(At(name + " done"));
    }
    Task EndOfFrame(std::string name) {
        co_await WaitEndOfFrame{};
        Record(At(name + " end of frame"));
    }
    Task Seconds(float seconds) {
        co_await WaitSeconds{seconds};
        Record(At("waited"));
    }
    Task StartAndWait() {
        Record(At("outer start"));
        // The inner task takes its first step inside this StartTask call, before the outer one
        // begins to wait on the returned handle.
        co_await StartTask(Steps("inner", 2));
        Record(At("outer resumed"));
    }
    Task WaitFor() {
        co_await other;
        Record(At("other ended"));
    }
    Task StopsItself() {
        FrameGuard guard(&framesDestroyed);
        // This wait lets StartTask return and the test store the handle in self before it is used
        // below.
        co_await WaitFrame{};
        Record("before stop");
        StopTask(self);
        Record("after stop");  // runs: a task stopped from inside ends at its next wait
        co_await WaitFrame{};
        Record("never");
    }
    Task StopsAllOfItsComponent() {
        FrameGuard guard(&framesDestroyed);
        // The running task is among those stopped, yet it goes on to the wait below and ends
        // there, still inside the StartTask call that began it.
        StopAllTasks();
        co_await WaitFrame{};
        Record("never");
    }
    Task StopsOther() {
        // Puts the stop into the resume phase of a frame, among the other tasks' steps, instead of
        // inside StartTask.
        co_await WaitFrame{};
        StopTask(other);
        Record(At("stopped other"));
    }
    Task DestroysOwnNode() {
        FrameGuard guard(&framesDestroyed);
        co_await WaitFrame{};
        Platform::DestroyImmediate(&Node());
        // Calls a member of the component after its node was destroyed, so the component's memory
        // must last until this task reaches its next wait.
        Record(IsBeingDestroyed() ? "own node destroyed" : "?");
        co_await WaitFrame{};
        Record("never");
    }
    Task Throws() {
        // Makes the exception escape while the loop resumes the task, and not from the first step
        // inside StartTask.
        co_await WaitFrame{};
        throw std::runtime_error("task failed");
    }

protected:
    void Update() override { Record(At("update")); }
    void LateUpdate() override { Record(At("late")); }
};

class FrameTaskTest : public ::testing::Test {
protected:
    // Runs one frame before each test, so the worker has started and the frame count is 1. That is
    // why the traces below begin at "@1".
    FrameTaskTest() {
        SceneTest::StartClean();
        worker = &engine.CreateNode("worker").AddComponent<Worker>();
        engine.RunFrames(1);  // past Start
        Trace().clear();
    }
    EngineHarness engine;
    // Not owned: the component belongs to the scene, and the pointer dangles once a test destroys
    // the node or resets the engine.
    Worker* worker = nullptr;
};

TEST_F(FrameTaskTest, FirstStepRunsInsideStartTaskAndEachFrameWaitResumesAfterUpdate) {
    worker->StartTask(worker->Steps("s", 2));
    EXPECT_EQ(Trace(), (Strings{"s0@1"}));
    engine.RunFrames(2);
    // Both steps fall between update and late of their frame. After the second the coroutine has
    // returned, so its frame is gone and the task no longer counts as running.
    EXPECT_EQ(Trace(), (Strings{"s0@1", "update@1", "s1@1", "late@1", "update@2", "s done@2", "late@2"}));
    EXPECT_EQ(worker->RunningTaskCount(), 0);
    EXPECT_EQ(worker->framesDestroyed, 1);
}

TEST_F(FrameTaskTest, EndOfFrameResumesAfterTheRenderHook) {
    Platform::Engine::SetRenderHook([] { Record(At("render")); });
    worker->StartTask(worker->EndOfFrame("e"));
    engine.RunFrames(1);
    EXPECT_EQ(Trace(), (Strings{"update@1", "late@1", "render@1", "e end of frame@1"}));
}

TEST_F(FrameTaskTest, WaitSecondsCountsFixedHeadlessFrameSteps) {
    struct Case {
        float seconds;
        int frames;  // frames until resumed
    };
    // A wait takes its length times 60 frames, such as 0.2 * 60 = 12. Zero and negative lengths
    // still wait for one frame.
    for (const Case& c :
         {Case{0.5f, 30}, Case{0.2f, 12}, Case{1.0f / 60.0f, 1}, Case{0.0f, 1}, Case{-1.0f, 1}}) {
        Trace().clear();
        const int start = Platform::Time::FrameCount();
        worker->StartTask(worker->Seconds(c.seconds));
        // Searches anew at each call, because every frame adds entries and could invalidate an
        // iterator kept from before.
        auto waited = [] {
            return std::find_if(Trace().begin(), Trace().end(),
                                [](const std::string& e) { return e.starts_with("waited"); });
        };
        EXPECT_TRUE(engine.RunUntil([&] { return waited() != Trace().end(); }, 100));
        // The first frame run is stamped with the starting count itself, hence the - 1: started at
        // 1, a wait of 30 frames resumes at "waited@30".
        EXPECT_EQ(*waited(), "waited@" + std::to_string(start + c.frames - 1)) << c.seconds << " s";
    }
}

TEST_F(FrameTaskTest, AwaitingAStartedTaskResumesWhenItFinishesInTheSamePhase) {
    worker->StartTask(worker->StartAndWait());
    engine.RunFrames(3);
    // The outer task must not lose a frame: it resumes right after the inner one is done, before
    // late of frame 2.
    EXPECT_EQ(Trace(), (Strings{"outer start@1", "inner0@1", "update@1", "inner1@1", "late@1", "update@2",
                                "inner done@2", "outer resumed@2", "late@2", "update@3", "late@3"}));
}

TEST_F(FrameTaskTest, AwaitingAnEndedOrEmptyTaskContinuesAtOnce) {
    worker->other = worker->StartTask(worker->Steps("quick", 0));
    EXPECT_FALSE(worker->other.Running());
    worker->StartTask(worker->WaitFor());
    // Empties the handle, so the second waiter awaits no task at all. No frame is run in this
    // test, so both waiters must finish inside StartTask.
    worker->other.Reset();
    worker->StartTask(worker->WaitFor());
    EXPECT_EQ(Trace(), (Strings{"quick done@1", "other ended@1", "other ended@1"}));
}

TEST_F(FrameTaskTest, AwaitingAStoppedTaskResumesInTheNextResumePhase) {
    worker->other = worker->StartTask(worker->Steps("long", 100));
    worker->StartTask(worker->WaitFor());
    Trace().clear();
    worker->StopTask(worker->other);
    EXPECT_FALSE(worker->other.Running());
    // The stopped task's frame is destroyed during StopTask itself; only the waiter is put off
    // until the next frame's resume phase.
    EXPECT_EQ(worker->framesDestroyed, 1);
    engine.RunFrames(1);
    EXPECT_EQ(Trace(), (Strings{"update@1", "other ended@1", "late@1"}));
}

TEST_F(FrameTaskTest, TaskStoppingItselfEndsAtItsNextWait) {
    worker->self = worker->StartTask(worker->StopsItself());
    engine.RunFrames(1);
    EXPECT_EQ(Trace(), (Strings{"update@1", "before stop", "after stop", "late@1"}));
    EXPECT_FALSE(worker->self.Running());
    EXPECT_EQ(worker->framesDestroyed, 1);
    worker->StartTask(worker->StopsAllOfItsComponent());
    // Rises from 1 to 2 without a frame being run, as this task ends at its first wait inside
    // StartTask.
    EXPECT_EQ(worker->framesDestroyed, 2);
    engine.RunFrames(2);
    EXPECT_EQ(worker->RunningTaskCount(), 0);
    EXPECT_EQ(Platform::Detail::TaskScheduler::PendingWaits(), 0u);
}

TEST_F(FrameTaskTest, TaskStoppedByAnotherTaskNeverResumes) {
    auto& stopper = engine.CreateNode("stopper").AddComponent<Worker>();
    // The stopper holds a handle to a task of another component, so this also covers stopping
    // across components.
    stopper.other = worker->StartTask(worker->Steps("victim", 10));
    stopper.StartTask(stopper.StopsOther());
    engine.RunFrames(3);
    // The stop ran in the resume phase of frame 1, after the victim's own step of that phase.
    EXPECT_EQ(Trace(), (Strings{"victim0@1", "update@1", "update@1", "victim1@1", "stopped other@1", "late@1",
                                "late@1", "update@2", "update@2", "late@2", "late@2", "update@3", "update@3",
                                "late@3", "late@3"}));
    EXPECT_EQ(worker->framesDestroyed, 1);
}

TEST_F(FrameTaskTest, DeactivatingTheNodeStopsItsTasksAndRefusesNewOnes) {
    worker->StartTask(worker->Steps("s", 10));
    worker->Node().SetActive(false);
    EXPECT_EQ(worker->framesDestroyed, 1);
    EXPECT_EQ(worker->RunningTaskCount(), 0);

    const TaskHandle refused = worker->StartTask(worker->Steps("refused", 1));
    EXPECT_FALSE(refused.Running());
    EXPECT_EQ(worker->framesDestroyed, 1);  // never started: no step ran, no guard was built
    EXPECT_TRUE(Platform::Log::Contains(
        Platform::LogLevel::Error,
        "TASK: cannot start a frame task on (anonymous namespace)::Worker on 'worker' while "
        "its node is inactive or being destroyed -> not started"));
    // Activating the node again must not bring the old task back: the trace has no "s1" although
    // two frames follow.
    worker->Node().SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(Trace(), (Strings{"s0@1", "update@1", "late@1", "update@2", "late@2"}));
}

TEST_F(FrameTaskTest, DestroyingTheNodeMidWaitDestroysTheFramesAndWakesOtherComponentsAwaiters) {
    auto& watcher = engine.CreateNode("watcher").AddComponent<Worker>();
    watcher.other = worker->StartTask(worker->Steps("s", 10));
    watcher.StartTask(watcher.WaitFor());
    Trace().clear();
    Platform::Destroy(&worker->Node());
    engine.RunFrames(1);  // destroyed at the end of this frame, after one more step
    engine.RunFrames(1);
    // The node goes away after the resume phase of frame 1, so the watcher can wake only in frame
    // 2. The stopped task still took its step "s1@1" before that.
    EXPECT_EQ(Trace(), (Strings{"update@1", "update@1", "s1@1", "late@1", "late@1", "update@2",
                                "other ended@2", "late@2"}));
    EXPECT_EQ(engine.GetScene().RootCount(), 1u);
}

TEST_F(FrameTaskTest, TaskDestroyingItsOwnNodeRunsToItsNextWaitOnValidMemory) {
    worker->StartTask(worker->DestroysOwnNode());
    engine.RunFrames(3);
    // There is no "late@1" because the component was destroyed in the resume phase, before
    // LateUpdate.
    EXPECT_EQ(Trace(), (Strings{"update@1", "own node destroyed"}));
    EXPECT_EQ(engine.GetScene().RootCount(), 0u);
}

TEST_F(FrameTaskTest, ExceptionEscapingATaskIsLoggedAndEndsOnlyThatTask) {
    worker->StartTask(worker->Throws());
    worker->StartTask(worker->Steps("s", 2));
    engine.RunFrames(3);
    EXPECT_TRUE(
        Platform::Log::Contains(Platform::LogLevel::Error,
                                "TASK: a frame task of (anonymous namespace)::Worker on 'worker' threw: task "
                                "failed -> task ended"));
    // Entry 5 follows s0@1, update@1, s1@1, late@1 and update@2, so the second task kept its pace
    // although the first threw during frame 1.
    EXPECT_EQ(Trace().at(5), "s done@2");
    EXPECT_EQ(worker->RunningTaskCount(), 0);
}

TEST_F(FrameTaskTest, ResetDestroysEveryFrame) {
    for (int i = 0; i < 5; ++i) worker->StartTask(worker->Steps("s", 100));
    auto& other = engine.CreateNode("other").AddComponent<Worker>();
    other.StartTask(other.Steps("o", 100));
    // Five tasks on the worker and one on the other component, each holding one guard.
    EXPECT_EQ(liveFrames, 6);
    Platform::Engine::Reset();
    EXPECT_EQ(liveFrames, 0);
    EXPECT_EQ(Platform::Detail::TaskScheduler::PendingWaits(), 0u);
}

}  // namespace
