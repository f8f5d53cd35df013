// Weak handles on nodes and components (SceneRef), the scene lookups by interface with their wake rule,
// and the named resets that clear process-wide services with the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneRef.h"

namespace {

using Platform::ComponentRef;
using Platform::NodeRef;

// Has no behaviour of its own; the tests need only a component type for handles to point at and
// for lookups to pass over.
class Marker : public Platform::Behaviour {};

// An interface of a lower layer and a component of a higher one that implements it.
class IGreeter {
public:
    virtual ~IGreeter() = default;
    [[nodiscard]] virtual std::string Greet() const = 0;
};

// The interface is not derived from Component, so a lookup by IGreeter must test each component
// for a second base class. That base may lie at another address within the object, hence the casts
// to IGreeter pointers in the comparisons.
class Greeter : public Platform::Behaviour, public IGreeter {
public:
    std::string name;
    // Greet answers from this copy and not from name, so its text shows whether Awake ran, and ran
    // after name was set. Before Awake it is just "hello from ".
    std::string nameInAwake;
    int awakeCalls = 0;
    [[nodiscard]] std::string Greet() const override { return "hello from " + nameInAwake; }

protected:
    void Awake() override {
        ++awakeCalls;
        nameInAwake = name;
    }
};

class SceneRefTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Log::SetEchoToStderr(false); }
    Platform::EngineHarness engine;
};

TEST_F(SceneRefTest, AHandleReadsNullOnceDestroyAtTheEndOfTheFrameHasRun) {
    auto& node = engine.CreateNode("Popup");
    ComponentRef<Marker> component = &node.AddComponent<Marker>();
    NodeRef nodeRef = &node;
    Platform::Destroy(&node);
    // Destroy has only been requested, so the handle and the node's own lookup still agree on the
    // component.
    EXPECT_EQ(component.Get(), node.GetComponent<Marker>()) << "still there until the frame ends";
    EXPECT_TRUE(nodeRef);
    engine.RunFrames(1);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_EQ(nodeRef, nullptr);
    // Expired tells a handle whose target is gone from one that was never set, which reads null as
    // well but is not expired.
    EXPECT_TRUE(component.Expired());
    // Access through a dead handle throws instead of following a null pointer.
    EXPECT_THROW((void)component->Node(), std::logic_error);
}

TEST_F(SceneRefTest, AHandleReadsNullAtOnceAfterDestroyImmediate) {
    auto& parent = engine.CreateNode("View");
    auto& child = engine.CreateNode("Button", &parent);
    ComponentRef<Marker> onChild = &child.AddComponent<Marker>();
    ComponentRef<Marker> onParent = &parent.AddComponent<Marker>();
    NodeRef childRef = &child;

    Platform::DestroyImmediate(onParent.Get());  // the component only: its node stays
    EXPECT_EQ(onParent, nullptr);
    EXPECT_TRUE(childRef);

    // The handle to the child is cleared although only the parent was named in the call.
    Platform::DestroyImmediate(&parent);  // children go with their parent
    EXPECT_EQ(onChild, nullptr);
    EXPECT_EQ(childRef, nullptr);
}

TEST_F(SceneRefTest, EmptyHandlesAndClearedScenesReadNull) {
    ComponentRef<Marker> empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.Expired());
    EXPECT_THROW((void)*empty, std::logic_error);

    ComponentRef<Marker> kept = &engine.CreateNode("Player").AddComponent<Marker>();
    // A handle to a derived type converts to one for its base. The new handle follows the
    // component by itself, so the reset below must clear both.
    ComponentRef<Platform::Behaviour> asBase = kept;
    EXPECT_EQ(asBase.Get(), kept.Get());
    Platform::Engine::Reset();
    EXPECT_EQ(kept, nullptr);
    EXPECT_EQ(asBase, nullptr);
}

TEST_F(SceneRefTest, TheInterfaceLookupWakesAComponentStillWaitingInABuildScope) {
    Greeter* greeter = nullptr;
    std::string greeting;
    {
        Platform::BuildScope build;
        // An earlier component without the interface, which the lookup has to pass over.
        engine.CreateNode("Other").AddComponent<Marker>();
        greeter = &engine.CreateNode("Greeter").AddComponent<Greeter>();
        greeter->name = "the scene";
        EXPECT_EQ(greeter->awakeCalls, 0);
        // The lookup must wake the component before handing it out, because the scope still holds
        // its Awake back. Otherwise Greet would answer with an empty name.
        IGreeter* found = engine.GetScene().FindFirstObjectImplementing<IGreeter>();
        ASSERT_EQ(found, static_cast<IGreeter*>(greeter));
        // Taken while the scope is still open, so the text cannot owe its name to an Awake run at
        // the closing brace.
        greeting = found->Greet();
    }
    EXPECT_EQ(greeting, "hello from the scene");
    EXPECT_EQ(greeter->awakeCalls, 1) << "the end of the build scope wakes it no second time";
    EXPECT_TRUE(greeter->IsActiveAndEnabled());
}

TEST_F(SceneRefTest, TheInterfaceLookupsSkipInactiveAndDyingComponents) {
    auto& hidden = engine.CreateNode("Hidden");
    hidden.AddComponent<Greeter>().name = "hidden";
    hidden.SetActive(false);
    auto& dying = engine.CreateNode("Dying");
    dying.AddComponent<Greeter>();
    // No frame runs in this test, so the node stays in the scene, marked for destruction, through
    // all the lookups below.
    Platform::Destroy(&dying);
    auto& disabled = engine.CreateNode("Disabled");
    disabled.AddComponent<Greeter>().SetEnabled(false);
    auto& live = engine.CreateNode("Live");
    Greeter& shown = live.AddComponent<Greeter>();

    auto& scene = engine.GetScene();
    EXPECT_EQ(scene.FindFirstObjectImplementing<IGreeter>(),
              static_cast<IGreeter*>(disabled.GetComponent<Greeter>()))
        << "a disabled behaviour on an active node is still found, as by type";
    // The lookup for all objects is stricter than the one for the first: it leaves out the
    // disabled behaviour that was found just above.
    EXPECT_EQ(scene.FindObjectsImplementing<IGreeter>(), (std::vector<IGreeter*>{&shown}));
    hidden.SetActive(true);
    // The reactivated greeter joins the live one; the disabled and the dying one still do not
    // count.
    EXPECT_EQ(scene.FindObjectsImplementing<IGreeter>().size(), 2u);
    Platform::DestroyImmediate(&hidden);
    Platform::DestroyImmediate(&disabled);
    Platform::DestroyImmediate(&live);
    // Only the dying greeter is left, and it is not offered even when nothing else matches.
    EXPECT_EQ(scene.FindFirstObjectImplementing<IGreeter>(), nullptr);
}

TEST_F(SceneRefTest, NamedResetsRunWithTheEngineResetAndARepeatedNameReplacesItsReset) {
    // The handlers hold this local by reference, and registration outlasts the test, so none of
    // the three below may stay registered once the body returns.
    std::vector<std::string> runs;
    const std::string first = "SceneRefTest.first";
    const std::string second = "SceneRefTest.second";
    Platform::Engine::RegisterReset(first, [&runs] { runs.push_back("old"); });
    Platform::Engine::RegisterReset(second, [&runs] { runs.push_back("second"); });
    Platform::Engine::RegisterReset(first, [&runs] { runs.push_back("first"); });
    Platform::Engine::Reset();
    // "old" never ran, and first still comes before second although its replacement was registered
    // last.
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
    const auto names = Platform::Engine::ResetNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), first), 1);
    // The handlers outlive this test; leave them harmless.
    Platform::Engine::RegisterReset(first, [] {});
    Platform::Engine::RegisterReset(second, [] {});
}

}  // namespace
