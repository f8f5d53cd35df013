// The singleton start and destruction rules, stepped on the headless engine.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/BuildScope.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "scene/SingletonBehaviour.h"

namespace SceneTest {
namespace {

using Platform::Log;
using Platform::LogLevel;

// Counts its hook calls, so the tests can tell a wake-up or clean-up that ran once from one that
// was skipped or repeated.
struct GameController : Stackrise::SingletonBehaviour<GameController> {
    void OnSingletonAwake() override { ++awakeCalls; }
    void OnSingletonDestroy() override {
        ++destroyCalls;
        // Thrown after the count is raised, so a failing clean-up is still counted.
        if (throwOnDestroy) throw std::runtime_error("clean-up failed");
    }
    int awakeCalls = 0;
    bool throwOnDestroy = false;
    static inline int destroyCalls = 0;  // static: read after the component is gone
};

// A class that names another class as its singleton type.
struct RightSingleton : Stackrise::SingletonBehaviour<RightSingleton> {};
// Its base is the singleton of RightSingleton, yet it does not derive from RightSingleton, so it
// can never serve as that instance.
struct WrongSingleton : Stackrise::SingletonBehaviour<RightSingleton> {};

// The class lives in nested namespaces, but the warning gives only its bare name.
constexpr auto MultipleWarning = "Multiple instances of 'GameController' were found, Self destructing.";
constexpr auto InheritanceWarning =
    "Error in the inheritance tree: the instance must be of type or derive from T.";

class SingletonBehaviourTest : public ::testing::Test {
protected:
    SingletonBehaviourTest() {
        Log::SetEchoToStderr(false);
        Log::ClearRecent();
        // A static counter survives from one test to the next, so each test has to start it at
        // zero.
        GameController::destroyCalls = 0;
    }
    ~SingletonBehaviourTest() override { Log::SetEchoToStderr(true); }

    Platform::EngineHarness engine;
};

// Inside the scope the component exists but has not been created. Instance() finds it and wakes it
// early, and the creation at the end of the scope must not wake it a second time.
TEST_F(SingletonBehaviourTest, InstanceUsedBeforeCreationWakesItOnce) {
    GameController* controller = nullptr;
    {
        Platform::BuildScope scope;  // components added here are created when the scope closes
        controller = &engine.CreateNode("Game").AddComponent<GameController>();
        // Has to come before the call to Instance(), which itself wakes the component.
        EXPECT_FALSE(GameController::IsAwake());
        EXPECT_EQ(GameController::Instance(), controller);
        EXPECT_EQ(controller->awakeCalls, 1);
    }
    engine.RunFrames(1);
    EXPECT_EQ(controller->awakeCalls, 1);
    EXPECT_TRUE(GameController::IsAwake());
}

// Without a build scope AddComponent creates the component at once. Exists() and IsAwake() are
// read before Instance(), so the answers cannot come from its lookup.
TEST_F(SingletonBehaviourTest, CreatedInstanceIsKnownWithoutLookup) {
    auto& controller = engine.CreateNode("Game").AddComponent<GameController>();
    EXPECT_TRUE(GameController::Exists());
    EXPECT_TRUE(GameController::IsAwake());
    EXPECT_EQ(GameController::Instance(), &controller);
    EXPECT_EQ(controller.awakeCalls, 1);
}

// The first instance stays. The second never gets its singleton wake-up, and its whole node is
// marked for destruction, not just the component.
TEST_F(SingletonBehaviourTest, SecondInstanceWarnsAndDestroysItsNode) {
    auto& first = engine.CreateNode("First").AddComponent<GameController>();
    auto& secondNode = engine.CreateNode("Second");
    auto& second = secondNode.AddComponent<GameController>();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, MultipleWarning));
    // Read before the frame runs, while the reference to the surplus component is still valid.
    EXPECT_EQ(second.awakeCalls, 0);
    EXPECT_TRUE(secondNode.IsBeingDestroyed());

    engine.RunFrames(1);
    EXPECT_EQ(engine.GetScene().FindNode("Second"), nullptr);
    EXPECT_EQ(GameController::Instance(), &first);
    EXPECT_EQ(GameController::destroyCalls, 0);  // the surplus copy's destruction changes nothing

    // Destroying the real instance does run the clean-up hook and clears the registration, in
    // contrast to the surplus copy above.
    Platform::Destroy(&first.Node());
    engine.RunFrames(1);
    EXPECT_EQ(GameController::destroyCalls, 1);
    EXPECT_FALSE(GameController::Exists());
}

// With no component in the scene the lookup returns null and creates nothing.
TEST_F(SingletonBehaviourTest, InstanceWithoutComponentIsNull) {
    EXPECT_EQ(GameController::Instance(), nullptr);
    EXPECT_FALSE(GameController::Exists());
    EXPECT_FALSE(GameController::IsAwake());
}

TEST_F(SingletonBehaviourTest, DestructionForgetsTheInstanceAndTheNextInstanceLooksAgain) {
    auto& node = engine.CreateNode("Game");
    auto& controller = node.AddComponent<GameController>();
    controller.throwOnDestroy = true;  // the instance is forgotten even when its clean-up fails
    try {
        Platform::DestroyImmediate(&node);
    } catch (const std::runtime_error&) {
        // whether the engine passes the failure on or logs it, the instance must be forgotten
    }
    // One call is counted although the hook threw, because the count is raised before the throw.
    EXPECT_EQ(GameController::destroyCalls, 1);
    EXPECT_FALSE(GameController::Exists());
    EXPECT_FALSE(GameController::IsAwake());

    GameController* next = nullptr;
    {
        // The new component is not yet created inside the scope, so Instance() can only find it by
        // searching again, not from a remembered pointer.
        Platform::BuildScope scope;
        next = &engine.CreateNode("Again").AddComponent<GameController>();
        EXPECT_EQ(GameController::Instance(), next);
    }
    EXPECT_EQ(next->awakeCalls, 1);
}

TEST_F(SingletonBehaviourTest, ComponentOfAnotherClassWarnsAndDestroysItsNode) {
    auto& node = engine.CreateNode("Wrong");
    node.AddComponent<WrongSingleton>();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, InheritanceWarning));
    EXPECT_TRUE(node.IsBeingDestroyed());
    // The mismatched component did not register itself as the instance of RightSingleton.
    EXPECT_FALSE(RightSingleton::Exists());
}

// Instance() wakes the component early, then its node is destroyed while its creation is still
// pending. Closing the scope and running a frame must not bring back a pointer to the destroyed
// component.
TEST_F(SingletonBehaviourTest, InstanceDestroyedBeforeItsCreationLeavesNothingBehind) {
    {
        Platform::BuildScope scope;
        auto& node = engine.CreateNode("Game");
        node.AddComponent<GameController>();
        ASSERT_NE(GameController::Instance(), nullptr);
        Platform::DestroyImmediate(&node);
    }
    engine.RunFrames(1);
    EXPECT_FALSE(GameController::Exists());
    EXPECT_EQ(GameController::Instance(), nullptr);
}

}  // namespace
}  // namespace SceneTest
