// Component lifecycle as the frame loop delivers it: order of calls, activation, build scopes,
// destruction (deferred and immediate) and application notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneTrace.h"
#include "platform/core/Application.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using Platform::Component;
using Platform::EngineHarness;
using Platform::SceneNode;
using SceneTest::Recorder;
using SceneTest::Trace;
using Strings = std::vector<std::string>;

namespace {

// Runs a callback from its Update, once per frame.
class Updater : public Platform::Behaviour {
public:
    // The callback gets the Updater itself, so it can clear or swap itself from inside the call.
    // While it is empty, Update does nothing.
    std::function<void(Updater&)> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The engine member is constructed before this body runs, so anything it traced or logged
    // while starting is cleared too. The trace is one static vector shared by the whole process;
    // without this call a test would also see the entries left by the test before it.
    LifecycleTest() { SceneTest::StartClean(); }
    EngineHarness engine;
};

TEST_F(LifecycleTest, AwakeAndOnEnableOnAddThenStartBeforeTheFirstUpdate) {
    auto& node = engine.CreateNode("n");
    node.AddComponent<Recorder>("a");
    // No frame has run yet, so both calls must come from inside AddComponent.
    EXPECT_EQ(Trace(), (Strings{"a.Awake", "a.OnEnable"}));
    engine.RunFrames(2);
    // Start appears once: the first frame adds Start, Update and LateUpdate, the second only
    // Update and LateUpdate.
    EXPECT_EQ(Trace(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsRunInOrderOfCreation) {
    auto& first = engine.CreateNode("first");
    auto& second = engine.CreateNode("second");
    // The component on the second node is added first, so creation order of nodes and of
    // components disagree, and the trace shows which of the two decides.
    second.AddComponent<Recorder>("b");
    first.AddComponent<Recorder>("a");
    Trace().clear();
    engine.RunFrames(1);
    // Each phase runs through both components before the next phase begins; b leads in all three
    // because it was added first.
    EXPECT_EQ(Trace(),
              (Strings{"b.Start", "a.Start", "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    auto& spawner = engine.CreateNode("spawner").AddComponent<Updater>();
    // The new component is created in the middle of the Update phase, after this frame's Start
    // calls are over.
    spawner.onUpdate = [&](Updater& self) {
        SceneTest::Record("spawn");
        engine.CreateNode("spawned").AddComponent<Recorder>("s");
        // Clearing the callback destroys the lambda that is running, captures included, so this
        // has to stay its last statement.
        self.onUpdate = nullptr;
    };
    engine.RunFrames(1);
    // Waking happens inside AddComponent, between two statements of the spawner. Neither Update
    // nor LateUpdate follows in this frame, since the component has not been started.
    EXPECT_EQ(Trace(), (Strings{"spawn", "s.Awake", "s.OnEnable"}));
    Trace().clear();
    engine.RunFrames(1);
    EXPECT_EQ(Trace(), (Strings{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveNodeWakesWhenTheNodeFirstBecomesActive) {
    auto& parent = engine.CreateNode("parent");
    parent.SetActive(false);
    // The child's own flag stays true; only its parent keeps it inactive. That is the difference
    // between ActiveSelf and ActiveInHierarchy checked below.
    auto& child = engine.CreateNode("child", &parent);
    child.AddComponent<Recorder>("c");
    engine.RunFrames(2);
    EXPECT_TRUE(Trace().empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    // The calls held back since AddComponent are made inside SetActive, before any frame runs.
    EXPECT_EQ(Trace(), (Strings{"c.Awake", "c.OnEnable"}));
    engine.RunFrames(1);
    // Entries 0 and 1 are Awake and OnEnable, so index 2 is the first call of the frame. A shorter
    // trace makes at() throw instead of reading past the end.
    EXPECT_EQ(Trace().at(2), "c.Start");
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationDoesNotStartAgain) {
    auto& parent = engine.CreateNode("parent");
    auto& child = engine.CreateNode("child", &parent);
    auto& hidden = engine.CreateNode("hidden", &parent);
    parent.AddComponent<Recorder>("p");
    auto& c = child.AddComponent<Recorder>("c");
    hidden.AddComponent<Recorder>("h");
    // Switched off by its own flag, unlike the child, which will only follow its parent. The h
    // entries made so far are dropped by the clear below.
    hidden.SetActive(false);
    engine.RunFrames(1);
    Trace().clear();

    parent.SetActive(false);
    // The parent comes before its child, and h is missing because it was already inactive: only
    // nodes whose effective state changes get a call.
    EXPECT_EQ(Trace(), (Strings{"p.OnDisable", "c.OnDisable"}));
    engine.RunFrames(3);
    // The one update dates from the frame before the deactivation; the three frames after it add
    // none.
    EXPECT_EQ(c.updates, 1);

    Trace().clear();
    parent.SetActive(true);
    engine.RunFrames(1);
    // The hidden child stays inactive; nothing starts a second time.
    EXPECT_EQ(Trace(),
              (Strings{"p.OnEnable", "c.OnEnable", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}));
    EXPECT_FALSE(hidden.ActiveInHierarchy());
}

// Calls a function from its OnEnable, then records the call.
class EnableHook : public Platform::Behaviour {
public:
    std::function<void()> onEnable;

protected:
    void OnEnable() override {
        // The callback runs before the record, so whatever it sets off stands ahead of this hook's
        // own entry in the trace. The expected lists below depend on that order.
        if (onEnable) onEnable();
        SceneTest::Record("hook.OnEnable");
    }
};

// Three levels of SetActive run inside one another here: outer is being switched on when hook
// switches inner on, and innerHook then switches nested off.
TEST_F(LifecycleTest, ActivationChangedFromInsideOnEnableCompletesEveryChangedSubtree) {
    // Showing one screen shows another from a callback, which in turn hides a third: each change
    // reaches its whole subtree, and the outer one goes on with the nodes it had not reached yet.
    auto& outer = engine.CreateNode("outer");
    auto& hookNode = engine.CreateNode("hook", &outer);
    engine.CreateNode("after", &outer).AddComponent<Recorder>("after");
    engine.CreateNode("last", &outer).AddComponent<Recorder>("last");
    auto& inner = engine.CreateNode("inner");
    engine.CreateNode("i1", &inner).AddComponent<Recorder>("i1");
    auto& nested = engine.CreateNode("nested");
    nested.AddComponent<Recorder>("n");
    // Placed between i1 and i2, so the nested change strikes while inner is only half worked
    // through. Its callback is still empty, so the OnEnable made by AddComponent changes nothing.
    auto& innerHook = engine.CreateNode("innerHook", &inner).AddComponent<EnableHook>();
    engine.CreateNode("i2", &inner).AddComponent<Recorder>("i2");
    auto& hook = hookNode.AddComponent<EnableHook>();
    outer.SetActive(false);
    inner.SetActive(false);
    engine.RunFrames(1);
    Trace().clear();

    hook.onEnable = [&inner] { inner.SetActive(true); };
    innerHook.onEnable = [&nested] { nested.SetActive(false); };
    outer.SetActive(true);
    // Both hooks record the same text. The first hook.OnEnable belongs to innerHook, after n was
    // disabled; i2 then completes inner. Only then does the callback of the outer hook return and
    // record the second one, and outer goes on with after and last.
    EXPECT_EQ(Trace(), (Strings{"i1.OnEnable", "n.OnDisable", "hook.OnEnable", "i2.OnEnable", "hook.OnEnable",
                                "after.OnEnable", "last.OnEnable"}));

    // The same again, once the lists the changes are worked through have grown.
    hook.onEnable = nullptr;
    // With this callback left empty the second pass nests only one level, so nested stays active
    // and n adds no entry.
    innerHook.onEnable = nullptr;
    outer.SetActive(false);
    inner.SetActive(false);
    nested.SetActive(true);
    Trace().clear();
    hook.onEnable = [&inner] { inner.SetActive(true); };
    outer.SetActive(true);
    EXPECT_EQ(Trace(), (Strings{"i1.OnEnable", "hook.OnEnable", "i2.OnEnable", "hook.OnEnable", "after.OnEnable",
                                "last.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButGetsNoStartOrUpdate) {
    auto& node = engine.CreateNode("n");
    auto& recorder = node.AddComponent<Recorder>("r");
    // AddComponent has already woken and enabled the component, which is why the trace holds an
    // OnEnable followed by an OnDisable.
    recorder.SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(Trace(), (Strings{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    EXPECT_FALSE(recorder.IsActiveAndEnabled());

    Trace().clear();
    recorder.SetEnabled(true);
    engine.RunFrames(1);
    // The missed Start is only postponed: it comes in the first frame that finds the behaviour
    // enabled, ahead of its first Update.
    EXPECT_EQ(Trace(), (Strings{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

// The frame phases pick the components they call from flags kept beside the registry; those must follow
// every change of a component (enabled, its node activated, started, destroyed) also after destroyed
// entries are compacted away and the survivors move down the registry.
TEST_F(LifecycleTest, PhaseCallsFollowEachComponentAfterTheRegistryIsCompacted) {
    std::vector<Recorder*> recorders;
    std::vector<SceneNode*> nodes;
    for (int i = 0; i < 200; ++i) {
        auto& node = engine.CreateNode("n" + std::to_string(i));
        nodes.push_back(&node);
        recorders.push_back(&node.AddComponent<Recorder>("r" + std::to_string(i)));
    }
    engine.RunFrames(1);
    for (int i = 0; i < 150; ++i) Platform::DestroyImmediate(nodes[i]);  // enough holes to compact at once
    // Among the 50 left: 160–169 disabled, 170–179 on deactivated nodes, the rest live.
    for (int i = 160; i < 170; ++i) recorders[i]->SetEnabled(false);
    for (int i = 170; i < 180; ++i) nodes[i]->SetActive(false);
    // Counts updates for the half-open range [first, last). Recorders 0 to 149 have been destroyed
    // and their pointers dangle, so first must be at least 150.
    auto updatesOf = [&](int first, int last) {
        std::vector<int> counts;
        for (int i = first; i < last; ++i) counts.push_back(recorders[i]->updates);
        return counts;
    };
    // Every recorder had one update before this frame. Those still live reach 2, while the ten
    // disabled ones and the ten on inactive nodes stay at 1.
    engine.RunFrames(1);
    EXPECT_EQ(updatesOf(150, 160), std::vector<int>(10, 2));
    EXPECT_EQ(updatesOf(160, 180), std::vector<int>(20, 1)) << "switched off after the first frame";
    EXPECT_EQ(updatesOf(180, 200), std::vector<int>(20, 2));

    for (int i = 160; i < 170; ++i) recorders[i]->SetEnabled(true);
    for (int i = 170; i < 180; ++i) nodes[i]->SetActive(true);
    for (int i = 180; i < 190; ++i) recorders[i]->SetEnabled(false);
    // The groups swap: 160 to 179 go from 1 to 2, 180 to 189 stay at 2, and 190 to 199 reach 3. A
    // flag left at a component's old place in the registry would upset one of these counts.
    engine.RunFrames(1);
    EXPECT_EQ(updatesOf(160, 180), std::vector<int>(20, 2)) << "back on";
    EXPECT_EQ(updatesOf(180, 190), std::vector<int>(10, 2)) << "switched off before this frame";
    EXPECT_EQ(updatesOf(190, 200), std::vector<int>(10, 3));

    // A component added now, on a node whose older neighbours moved down, starts in the next frame.
    Trace().clear();
    auto& late = nodes[199]->AddComponent<Recorder>("late");
    engine.RunFrames(1);
    EXPECT_EQ(late.updates, 1);
    // The older recorders write to the same trace, so the entry is searched for instead of
    // expected at a fixed place.
    EXPECT_NE(std::find(Trace().begin(), Trace().end(), "late.Start"), Trace().end());
}

TEST_F(LifecycleTest, AnUpdateSeesWhatEarlierUpdatesOfTheSameFrameSwitched) {
    // Neighbours in the registry, so the switches land next to the caller and further on.
    std::vector<Updater*> updaters;
    std::vector<int> order;
    for (int i = 0; i < 24; ++i) {
        auto& node = engine.CreateNode("n" + std::to_string(i));
        // The idle recorders put a second component between neighbouring updaters, enabled only
        // for i = 0, 3, 6 and so on, so enabled and disabled entries alternate irregularly in the
        // registry.
        node.AddComponent<Recorder>("idle" + std::to_string(i)).SetEnabled(i % 3 == 0);
        auto& updater = node.AddComponent<Updater>();
        // The index is captured by value because the loop variable is gone by the time a frame
        // calls this.
        updater.onUpdate = [&order, i](Updater&) { order.push_back(i); };
        updaters.push_back(&updater);
    }
    engine.RunFrames(1);
    // Switched off between frames, so at the start of the next frame this one is not due; updater
    // 20 has to bring it back.
    updaters[22]->SetEnabled(false);
    updaters[2]->onUpdate = [&](Updater&) {
        order.push_back(2);
        updaters[5]->SetEnabled(false);   // further on in the same run of flags
        updaters[9]->SetEnabled(false);   // in the next one
        updaters[1]->SetEnabled(false);   // already called this frame
    };
    updaters[20]->onUpdate = [&](Updater&) {
        order.push_back(20);
        updaters[22]->SetEnabled(true);  // switched on ahead of its turn: called this frame
    };
    order.clear();
    engine.RunFrames(1);
    std::vector<int> expected;
    // Of 0 to 23 only 5 and 9 are missing, since they were switched off before their turn. 1 had
    // already run when it was disabled, and 22 was enabled again before its turn came.
    for (int i = 0; i < 24; ++i) {
        if (i != 5 && i != 9) expected.push_back(i);
    }
    EXPECT_EQ(order, expected);
}

// Its Awake reads a field that the assembling code sets right after AddComponent.
class NeedsField : public Platform::Behaviour {
public:
    int size = 0;
    // -1 means that Awake has not run. It differs from 0, the value Awake would copy if it ran
    // before size was set.
    int sizeSeenInAwake = -1;

protected:
    void Awake() override { sizeSeenInAwake = size; }
};

TEST_F(LifecycleTest, BuildScopeHoldsAwakeUntilTheFieldsAreSet) {
    NeedsField* component = nullptr;
    {
        // While this object lives, AddComponent makes no lifecycle calls; the closing brace below
        // releases them. The component pointer is declared outside the block so that it can be
        // checked afterwards.
        Platform::BuildScope build;
        auto& node = engine.CreateNode("n");
        component = &node.AddComponent<NeedsField>();
        component->size = 7;
        node.AddComponent<Recorder>("r");
        EXPECT_EQ(component->sizeSeenInAwake, -1);
        EXPECT_TRUE(Trace().empty());
    }
    // Leaving the block ran Awake with size already 7. Without the scope, Awake would have run
    // inside AddComponent and seen 0.
    EXPECT_EQ(component->sizeSeenInAwake, 7);
    EXPECT_EQ(Trace(), (Strings{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& victim = engine.CreateNode("victim");
    // The child's component is added before the victim's own, so running order and tree order
    // differ and can be told apart in the trace.
    engine.CreateNode("child", &victim).AddComponent<Recorder>("child");
    victim.AddComponent<Recorder>("v");
    auto& killer = engine.CreateNode("killer").AddComponent<Updater>();
    killer.onUpdate = [&victim](Updater& self) {
        // This only requests the destruction: both components still get their LateUpdate in this
        // frame.
        Platform::Destroy(&victim);
        SceneTest::Record("destroy requested");
        self.onUpdate = nullptr;
    };
    Trace().clear();
    engine.RunFrames(1);
    // Start, Update and LateUpdate follow creation order, child first. The teardown follows the
    // tree, parent first, and finishes every OnDisable before the first OnDestroy.
    EXPECT_EQ(Trace(), (Strings{"child.Start", "v.Start", "child.Update", "v.Update", "destroy requested",
                                "child.LateUpdate", "v.LateUpdate", "v.OnDisable", "child.OnDisable",
                                "v.OnDestroy", "child.OnDestroy"}));
    // What remains is the killer's node with its Updater.
    EXPECT_EQ(engine.GetScene().RootCount(), 1u);
    EXPECT_EQ(engine.GetScene().ComponentCount(), 1u);
}

TEST_F(LifecycleTest, DestroyImmediateOfAComponentKeepsItsNodeAndSiblings) {
    auto& node = engine.CreateNode("n");
    auto& doomed = node.AddComponent<Recorder>("doomed");
    node.AddComponent<Recorder>("kept");
    Trace().clear();
    Platform::DestroyImmediate(&doomed);
    // Both calls are made before DestroyImmediate returns, with no frame in between.
    EXPECT_EQ(Trace(), (Strings{"doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_EQ(node.ComponentCount(), 1u);
    EXPECT_EQ(node.GetComponent<Recorder>()->label, "kept");
    engine.RunFrames(1);
    EXPECT_EQ(Trace().back(), "kept.LateUpdate");
}

TEST_F(LifecycleTest, DestroyedBeforeWakingGetsNoOnDestroy) {
    auto& node = engine.CreateNode("n");
    // Deactivated before the component is added, so Awake never runs, and the teardown calls that
    // would pair with it are left out as well.
    node.SetActive(false);
    node.AddComponent<Recorder>("sleeper");
    Platform::Destroy(&node);
    Platform::Destroy(&node);  // twice is once
    engine.RunFrames(1);
    EXPECT_TRUE(Trace().empty());
    // The node is still removed, although no callback announced it.
    EXPECT_EQ(engine.GetScene().RootCount(), 0u);
}

// Destroys its own node from Update and keeps using its members: memory must stay valid until the
// engine call returns.
class SelfDestroyer : public Platform::Behaviour {
public:
    int afterDestroy = 0;

protected:
    void Update() override {
        // This destroys the object whose member function is running. The write and the
        // IsBeingDestroyed call below both touch it afterwards.
        Platform::DestroyImmediate(&Node());
        afterDestroy = 1;
        SceneTest::Record(IsBeingDestroyed() ? "destroyed itself" : "still alive");
    }
};

TEST_F(LifecycleTest, DestroyImmediateOfItsOwnNodeInsideUpdateIsSafe) {
    auto& node = engine.CreateNode("n");
    node.AddComponent<SelfDestroyer>();
    engine.CreateNode("other").AddComponent<Recorder>("other");
    Trace().clear();
    engine.RunFrames(2);
    // The self-destroyer records nothing before its Update, so other.Start leads. The frame goes
    // on to the next component after the destruction, and the second frame no longer calls the
    // destroyed one.
    EXPECT_EQ(Trace(), (Strings{"other.Start", "destroyed itself", "other.Update", "other.LateUpdate",
                                "other.Update", "other.LateUpdate"}));
    EXPECT_EQ(engine.GetScene().RootCount(), 1u);
}

class Thrower : public Platform::Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    engine.CreateNode("bad").AddComponent<Thrower>();
    // Created after the throwing component, so its Update comes later in the same frame and would
    // be lost if the exception ended the phase.
    auto& good = engine.CreateNode("good").AddComponent<Recorder>("good");
    engine.RunFrames(2);
    EXPECT_EQ(good.updates, 2);
    // The message names the callback, the component's type, the node and the exception's text. The
    // type is spelled with its anonymous namespace, so moving or renaming Thrower changes the
    // expected string.
    EXPECT_TRUE(Platform::Log::Contains(
        Platform::LogLevel::Error,
        "ENGINE: Update of (anonymous namespace)::Thrower on 'bad' threw: boom -> skipped"));
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachAwakeComponentsOnActiveNodes) {
    engine.CreateNode("active").AddComponent<Recorder>("a");
    auto& inactive = engine.CreateNode("inactive");
    inactive.AddComponent<Recorder>("i");
    // This component is already awake; it is left out of the notifications because its node is
    // inactive.
    inactive.SetActive(false);
    auto& disabled = engine.CreateNode("disabled").AddComponent<Recorder>("d");
    // Disabling the behaviour, unlike deactivating its node, does not keep the application
    // notifications away.
    disabled.SetEnabled(false);
    Trace().clear();

    Platform::Application::Pause();
    // A repeated Pause sends nothing: the trace holds one Pause entry for each component.
    Platform::Application::Pause();
    EXPECT_TRUE(Platform::Application::IsPaused());
    Platform::Application::Resume();
    Platform::Application::Quit();
    EXPECT_TRUE(Platform::Application::QuitRequested());
    EXPECT_EQ(Trace(), (Strings{"a.Pause", "d.Pause", "a.Resume", "d.Resume", "a.Quit", "d.Quit"}));
}

TEST_F(LifecycleTest, ResetDestroysTheSceneWithItsCallbacks) {
    engine.CreateNode("n").AddComponent<Recorder>("r");
    Trace().clear();
    // The teardown happens within the call, and the harness can still reach an empty scene
    // afterwards.
    Platform::Engine::Reset();
    EXPECT_EQ(Trace(), (Strings{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine.GetScene().RootCount(), 0u);
    EXPECT_EQ(engine.GetScene().ComponentCount(), 0u);
}

}  // namespace
