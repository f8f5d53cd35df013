// Component lookups that remember, per concrete type, whether it is a T: they answer as dynamic_cast for
// subclasses, interfaces reached by a cross-cast and virtual bases, the first time and every time after;
// an object in its destructor answers as the class being torn down; a table fuller than its slots and
// threads learning the same types at once still answer right.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "support/ManyComponentTypes.h"

using Platform::Component;
using Platform::ComponentCast;
using Platform::SceneNode;

namespace {

class Marked {  // an interface, reached from Component by a cross-cast only
public:
    virtual ~Marked() = default;
    virtual int Mark() const = 0;
};
class Plain : public Platform::Behaviour {};
class Sub : public Plain {};
class MarkedSub : public Sub, public Marked {
public:
    int Mark() const override { return 7; }
};
class Shared : public virtual Platform::Behaviour {};  // static_cast cannot come down a virtual base
class SharedSub : public Shared, public Marked {
public:
    int Mark() const override { return 9; }
};

class ComponentCastTest : public ::testing::Test {
protected:
    ComponentCastTest() { Platform::Log::SetEchoToStderr(false); }
    Platform::EngineHarness engine;
};

template <class T>
void ExpectSameAsDynamicCast(const std::vector<Component*>& components, const char* target) {
    for (int round = 0; round < 2; ++round) {  // learnt the first time, remembered the second
        for (Component* component : components) {
            EXPECT_EQ(ComponentCast<T>(component), dynamic_cast<T*>(component))
                << component->DebugName() << " as " << target << ", round " << round;
            const Component* asConst = component;
            EXPECT_EQ(ComponentCast<T>(asConst), dynamic_cast<const T*>(asConst)) << target;
        }
    }
}

TEST_F(ComponentCastTest, AnswersAsDynamicCastForEveryKindOfTarget) {
    auto& node = engine.CreateNode("mixed");
    node.AddComponent<Plain>();
    node.AddComponent<Sub>();
    node.AddComponent<MarkedSub>();
    node.AddComponent<Shared>();
    node.AddComponent<SharedSub>();
    const std::vector<Component*> components = node.Components();
    ExpectSameAsDynamicCast<Component>(components, "Component");
    ExpectSameAsDynamicCast<Platform::Behaviour>(components, "Behaviour");
    ExpectSameAsDynamicCast<Plain>(components, "Plain");
    ExpectSameAsDynamicCast<Sub>(components, "Sub");
    ExpectSameAsDynamicCast<MarkedSub>(components, "MarkedSub");
    ExpectSameAsDynamicCast<Marked>(components, "Marked");
    ExpectSameAsDynamicCast<Shared>(components, "Shared");
    ExpectSameAsDynamicCast<SharedSub>(components, "SharedSub");
    EXPECT_EQ(ComponentCast<Plain>(static_cast<Component*>(nullptr)), nullptr);

    // The lookups built on it, on interfaces and virtual bases too.
    EXPECT_EQ(node.GetComponents<Plain>().size(), 3u);
    EXPECT_EQ(node.GetComponents<Marked>().size(), 2u);
    EXPECT_EQ(node.GetComponent<Marked>()->Mark(), 7);
    EXPECT_EQ(node.GetComponent<SharedSub>()->Mark(), 9);
    EXPECT_EQ(node.GetComponents<Shared>().size(), 2u);
}

// Asks, from its own destructor, whether it is still the subclass it was built as.
class TornDown : public Platform::Behaviour {
public:
    ~TornDown() override;
    static inline bool stillSub = true;
};
class TornDownSub : public TornDown {};
TornDown::~TornDown() {
    stillSub = ComponentCast<TornDownSub>(this) != nullptr;
}

TEST_F(ComponentCastTest, AnObjectInItsBaseDestructorIsNoLongerItsSubclass) {
    auto& node = engine.CreateNode("going");
    Component* sub = &node.AddComponent<TornDownSub>();
    ASSERT_EQ(ComponentCast<TornDownSub>(sub), sub);  // its type learnt as a TornDownSub
    Platform::DestroyImmediate(&node);
    EXPECT_FALSE(TornDown::stillSub) << "dynamic_cast answers no in the base's destructor, and so must the memo";
}

TEST_F(ComponentCastTest, MoreTypesThanSlotsAreStillAnsweredRight) {
    constexpr std::size_t Types = 300;  // above any table's slots
    auto& node = engine.CreateNode("crowded");
    TestSupport::AddNumberedComponents<Types>(node);
    auto& last = node.AddComponent<Sub>();  // met after the table is full
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(node.GetComponents<TestSupport::NumberedFamily>().size(), Types);
        EXPECT_EQ(node.GetComponents<Plain>().size(), 1u);
        EXPECT_EQ(node.GetComponent<Plain>(), &last);
        EXPECT_EQ(node.GetComponent<TestSupport::Numbered<Types - 1>>(), node.ComponentAt(Types - 1));
        EXPECT_EQ(node.GetComponent<Marked>(), nullptr);
    }
}

TEST_F(ComponentCastTest, ThreadsLearningTheSameTypesAtOnceAgree) {
    constexpr std::size_t Types = 100;
    constexpr int Threads = 4;
    auto& node = engine.CreateNode("shared");
    TestSupport::AddNumberedComponents<Types>(node);
    node.AddComponent<MarkedSub>();
    std::atomic<int> ready{0};
    std::vector<std::string> faults(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < Threads) {
            }  // all start together, so they meet the types for the first time at once
            for (int round = 0; round < 50; ++round) {
                if (node.GetComponents<Sub>().size() != 1 || node.GetComponents<Marked>().size() != 1 ||
                    node.GetComponents<Platform::Behaviour>().size() != Types + 1)
                    faults[static_cast<std::size_t>(t)] = "wrong count in round " + std::to_string(round);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(faults[static_cast<std::size_t>(t)], "") << "thread " << t;
}

}  // namespace
