// The frame loop: the order of its phases, the frame clock and physics steps, the backend hooks, and
// the harness that steps it in tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTrace.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using Platform::Engine;
using Platform::EngineHarness;
using Platform::Task;
using Platform::Time;
using SceneTest::Record;
using SceneTest::Trace;
using Strings = std::vector<std::string>;

namespace {

// Records each phase it takes part in during one frame.
class PhaseProbe : public Platform::Behaviour {
public:
    int fixedSteps = 0;
    // Waits before it records, so starting it leaves no entry. The entry then marks where the loop
    // resumes frame waits, which is after Update and before LateUpdate.
    Task WaitOneFrame() {
        co_await Platform::WaitFrame{};
        Record("task");
    }
    Task WaitEndOfFrame() {
        co_await Platform::WaitEndOfFrame{};
        Record("end of frame");
    }

protected:
    void FixedUpdate() override {
        ++fixedSteps;
        Record("fixed");
    }
    void Start() override { Record("start"); }
    void Update() override { Record("update"); }
    void LateUpdate() override { Record("late"); }
};

// Its entry shows when a deferred destroy is carried out, as opposed to when it was asked for.
class Doomed : public Platform::Component {
protected:
    void OnDestroy() override { Record("destroyed"); }
};

class FrameLoopTest : public ::testing::Test {
protected:
    // The trace is shared by the tests, so what an earlier one left is dropped here. The harness
    // member is built before this body runs, so the clear comes after its setup too.
    FrameLoopTest() { Trace().clear(); }
    EngineHarness engine;
};

TEST_F(FrameLoopTest, OneFrameRunsItsPhasesInOrder) {
    Time::SetFixedDeltaTime(Time::HeadlessFrameStep);  // one physics step per frame
    auto& node = engine.CreateNode("probe");
    auto& probe = node.AddComponent<PhaseProbe>();
    // Destroy only marks the component. Although it is called before the frame, "destroyed" must
    // come last, after the end-of-frame tasks.
    Platform::Destroy(&node.AddComponent<Doomed>());
    probe.StartTask(probe.WaitOneFrame());
    probe.StartTask(probe.WaitEndOfFrame());
    Platform::MainThreadQueue::Post([] { Record("main-thread work"); });
    Engine::SetInputHook([] { Record("input"); });
    Engine::SetRenderHook([] { Record("render"); });

    engine.RunFrames(1);
    EXPECT_EQ(Trace(), (Strings{"main-thread work", "input", "start", "update", "task", "late", "render",
                                "end of frame", "destroyed"}));
    EXPECT_EQ(probe.fixedSteps, 0);  // not started yet when the physics step ran
    EXPECT_EQ(Time::FrameCount(), 1);
    Trace().clear();
    engine.RunFrames(1);
    // The hooks stay installed for the second frame, while the posted work and both tasks were
    // used up in the first. The probe has started by now, so its physics step shows between input
    // and update.
    EXPECT_EQ(Trace(), (Strings{"input", "fixed", "update", "late", "render"}));
}

TEST_F(FrameLoopTest, HeadlessFramesAreFixedStepsAndPhysicsStepsAccumulate) {
    auto& probe = engine.CreateNode("probe").AddComponent<PhaseProbe>();
    // One frame of 1/60 s (about 0.0167 s) is shorter than a 0.02 s physics step, so this frame
    // starts the probe and only carries its time over.
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 60.0f);
    engine.RunFrames(60);
    EXPECT_NEAR(Time::TimeSinceStart(), 61.0f / 60.0f, 1e-5f);
    // 1 s of frames after Start holds 50 physics steps of 0.02 s (the first began with 1/60 s carried).
    EXPECT_EQ(probe.fixedSteps, 50);
    EXPECT_EQ(Time::FrameCount(), 61);
}

TEST_F(FrameLoopTest, MeasuredFrameStepsAreClampedAndLongFramesDropPhysicsSteps) {
    auto& probe = engine.CreateNode("probe").AddComponent<PhaseProbe>();
    engine.RunFrames(1);
    // A source replaces the fixed headless step. 5 s must come out as the maximum step, and the
    // physics steps beyond the per-frame limit are dropped; a negative step must become 0 so that
    // time never runs backwards.
    Engine::SetFrameStepSource([] { return 5.0f; });
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime);
    EXPECT_EQ(probe.fixedSteps, Time::MaximumFixedStepsPerFrame);
    Engine::SetFrameStepSource([] { return -1.0f; });
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
}

TEST_F(FrameLoopTest, RunUntilReportsWhetherThePredicateHeldWithinTheBudget) {
    // With a budget of 0 the predicate must be tested before any frame is run, or this would
    // report false.
    EXPECT_TRUE(engine.RunUntil([] { return true; }, 0));
    EXPECT_EQ(engine.FrameCount(), 0);
    EXPECT_TRUE(engine.RunUntil([] { return Time::FrameCount() == 5; }, 10));
    EXPECT_EQ(engine.FrameCount(), 5);
    // The predicate never holds, so the whole budget is spent: 5 + 7 = 12 frames.
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 7));
    EXPECT_EQ(engine.FrameCount(), 12);
    // Half a second at 1/60 s a frame is 30 frames: 12 + 30 = 42.
    engine.RunSeconds(0.5f);
    EXPECT_EQ(engine.FrameCount(), 42);
}

TEST_F(FrameLoopTest, ResetReturnsTheEngineToItsStartingState) {
    engine.CreateNode("n").AddComponent<PhaseProbe>();
    Engine::SetRenderHook([] { Record("render"); });
    Time::SetTargetFrameRate(30);
    Platform::Application::SetMultiTouchEnabled(false);
    Platform::Application::Quit();
    engine.RunFrames(3);
    // Posted after the last frame, so it is still queued when the reset comes and would run in the
    // next frame if the queue were kept.
    Platform::MainThreadQueue::Post([] { Record("stale work"); });
    int handlerRuns = 0;
    const int handler = Engine::AddResetHandler([&handlerRuns] { ++handlerRuns; });

    Engine::Reset();
    // The handler outlived the reset that called it. It holds a reference to a local of this test,
    // so it is removed before that local goes away.
    Engine::RemoveResetHandler(handler);
    // Drops what the three earlier frames recorded, so that only entries made after the reset can
    // fail the check.
    Trace().clear();
    engine.RunFrames(1);
    EXPECT_TRUE(Trace().empty());  // no hook, no queued work, no components
    EXPECT_EQ(handlerRuns, 1);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    EXPECT_TRUE(Platform::Application::MultiTouchEnabled());
    EXPECT_FALSE(Platform::Application::QuitRequested());
}

TEST_F(FrameLoopTest, RunFrameAndResetAreRefusedFromInsideAFrame) {
    bool runRefused = false;
    bool resetRefused = false;
    Engine::SetRenderHook([&] {
        // Each refusal is caught inside the hook, so neither exception leaves the frame and the
        // second call is still tried.
        try {
            Engine::RunFrame();
        } catch (const std::logic_error&) {
            runRefused = true;
        }
        try {
            Engine::Reset();
        } catch (const std::logic_error&) {
            resetRefused = true;
        }
    });
    engine.RunFrames(1);
    EXPECT_TRUE(runRefused);
    EXPECT_TRUE(resetRefused);
    // The refused calls must not disturb the marker of the running frame: it is cleared once the
    // frame ends.
    EXPECT_FALSE(Engine::InFrame());
}

TEST(Application, VersionIsTheProjectVersion) {
    EXPECT_EQ(Platform::Application::Version(), STACKRISE_PROJECT_VERSION);
}

}  // namespace
