// Scene-node helpers over a small hierarchy on the headless engine.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/EngineHarness.h"
#include "platform/core/Scene.h"
#include "scene/SceneNodeExtensions.h"

namespace SceneTest {
namespace {

using Platform::SceneNode;
using Platform::Transform;
using Platform::Vector3;
using Stackrise::SceneNodeExtensions;

// Two empty types, so that a node can carry two different behaviours and a lookup by type has
// something to find.
struct Marker : Platform::Behaviour {};
struct Other : Platform::Behaviour {};

// Records the order in which nodes are destroyed.
struct DestroyProbe : Platform::Component {
    // The log is held by reference and belongs to the test body, while the engine belongs to the
    // fixture and outlives it. A test must therefore destroy its probes before it returns.
    explicit DestroyProbe(std::vector<std::string>& log) : log(log) {}
    void OnDestroy() override { log.push_back(Node().Name()); }
    std::vector<std::string>& log;
};

// Turns nodes into names, so an expected order can be written as a list and a failure prints
// readable text.
std::vector<std::string> Names(const std::vector<SceneNode*>& nodes) {
    std::vector<std::string> names;
    for (const SceneNode* node : nodes) names.push_back(node->Name());
    return names;
}

// Root ─┬─ A ─── A1
//       └─ B ─┬─ B1 (inactive)
//             └─ B2
class SceneNodeExtensionsTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the engine comes first and each
    // parent comes before its children. The node held in b2 is named "Board Panel", with a space
    // and mixed case for the text searches.
    SceneNodeExtensionsTest()
        : root(engine.CreateNode("Root")),
          a(engine.CreateNode("A", &root)),
          a1(engine.CreateNode("A1", &a)),
          b(engine.CreateNode("B", &root)),
          b1(engine.CreateNode("B1", &b)),
          b2(engine.CreateNode("Board Panel", &b)) {
        // B1 is the only inactive node, which lets the tests tell helpers that skip inactive nodes
        // from those that reach them.
        b1.SetActive(false);
    }

    // Must stay the first member: the references below are bound to nodes it creates, and it is
    // destroyed after them.
    Platform::EngineHarness engine;
    SceneNode& root;
    SceneNode& a;
    SceneNode& a1;
    SceneNode& b;
    SceneNode& b1;
    SceneNode& b2;
};

// Root is tagged but not listed, so the start node is left out. A has no tag, yet A1 below it is
// found, and the inactive B1 counts too.
TEST_F(SceneNodeExtensionsTest, FindChildrenWithTagListsDescendantsDepthFirst) {
    for (SceneNode* node : {&root, &a1, &b, &b1}) node->SetTag("Tile");
    EXPECT_EQ(Names(SceneNodeExtensions::FindChildrenWithTag(root, "Tile")),
              (std::vector<std::string>{"A1", "B", "B1"}));
    // A1 carries the tag itself but has no children, so the result is empty.
    EXPECT_TRUE(SceneNodeExtensions::FindChildrenWithTag(a1, "Tile").empty());
}

TEST_F(SceneNodeExtensionsTest, ParentLookupsDifferInWhereTheyStart) {
    auto& onRoot = root.AddComponent<Marker>();
    auto& onA = a.AddComponent<Marker>();
    // Node form starts at the node itself; transform form reads the direct parent only.
    EXPECT_EQ(SceneNodeExtensions::GetComponentInParent<Marker>(a), &onA);
    // The direct parent of A is Root, so the marker on A itself is passed over.
    EXPECT_EQ(SceneNodeExtensions::GetComponentInParent<Marker>(a.GetTransform()), &onRoot);
    EXPECT_EQ(SceneNodeExtensions::GetComponentInParent<Marker>(root.GetTransform()), nullptr);
    // The parent B has no marker and the lookup stops there, although Root one level higher has
    // one. The walk up from the same node below does reach it.
    EXPECT_EQ(SceneNodeExtensions::GetComponentInParent<Marker>(b2.GetTransform()), nullptr);
    // InParents skips the node itself and walks up to the root.
    EXPECT_EQ(SceneNodeExtensions::GetComponentInParents<Marker>(a), &onRoot);
    EXPECT_EQ(SceneNodeExtensions::GetComponentInParents<Marker>(b2), &onRoot);
    EXPECT_EQ(SceneNodeExtensions::GetComponentInParents<Marker>(a1.GetTransform()), &onA);
    EXPECT_EQ(SceneNodeExtensions::GetComponentInParents<Marker>(root), nullptr);
}

TEST_F(SceneNodeExtensionsTest, ComponentHelpers) {
    // Starts as null, so the later comparison with the added component shows that the successful
    // call filled it in.
    Marker* found = nullptr;
    EXPECT_FALSE(SceneNodeExtensions::TryGetComponent(a, found));
    auto& added = SceneNodeExtensions::GetOrAddComponent<Marker>(a);
    // The second call returns the component the first one added, and the count of 1 below confirms
    // that no duplicate was made.
    EXPECT_EQ(&SceneNodeExtensions::GetOrAddComponent<Marker>(a.GetTransform()), &added);
    EXPECT_EQ(a.ComponentCount(), 1u);
    EXPECT_TRUE(SceneNodeExtensions::TryGetComponent(a.GetTransform(), found));
    EXPECT_EQ(found, &added);

    auto& inA1 = a1.AddComponent<Marker>();
    b1.AddComponent<Marker>();  // inactive: only with includeInactive
    // The order is depth first, A before A1. The marker on the inactive B1 is left out here and
    // makes the third with the flag set.
    EXPECT_EQ(SceneNodeExtensions::GetListComponentsInChildren<Marker>(root),
              (std::vector<Marker*>{&added, &inA1}));
    EXPECT_EQ(SceneNodeExtensions::GetListComponentsInChildren<Marker>(root.GetTransform(), true).size(), 3u);
}

TEST_F(SceneNodeExtensionsTest, DisableAndEnableAllBehaviours) {
    auto& marker = a.AddComponent<Marker>();
    auto& other = a.AddComponent<Other>();
    SceneNodeExtensions::DisableAllBehaviours(a);
    EXPECT_FALSE(marker.Enabled());
    EXPECT_FALSE(other.Enabled());
    SceneNodeExtensions::EnableAllBehaviours(a);
    EXPECT_TRUE(marker.Enabled());
    EXPECT_TRUE(other.Enabled());
}

TEST_F(SceneNodeExtensionsTest, DestroyAllChildrenGoesFromLastToFirst) {
    std::vector<std::string> log;
    // B1 gets no probe, so its destruction leaves no entry in the log.
    for (SceneNode* node : {&a, &b, &a1, &b2}) node->AddComponent<DestroyProbe>(log);
    auto& extra = engine.CreateNode("C", &root);
    extra.AddComponent<DestroyProbe>(log);

    SceneNodeExtensions::DestroyAllChildren(b);  // at the end of the frame
    // Right after the call both children are still attached; they go when the frame has run, and
    // code that counts children in the same frame still sees them.
    EXPECT_EQ(b.ChildCount(), 2u);
    engine.RunFrames(1);
    EXPECT_EQ(b.ChildCount(), 0u);
    EXPECT_EQ(log, (std::vector<std::string>{"Board Panel"}));  // B1 was never awake

    log.clear();
    SceneNodeExtensions::DestroyAllChildrenImmediate(root);  // at once
    EXPECT_EQ(root.ChildCount(), 0u);
    // Root's children go from last to first: C, B, A. A1 follows A, so a node reports its
    // destruction before its own children do. B has no children left from the first half.
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "A", "A1"}));
}

// The setters cover the start node and its descendants, inactive ones included. Root above and A
// beside it keep their defaults, so nothing leaks up or sideways.
TEST_F(SceneNodeExtensionsTest, RecursiveSettersReachTheWholeSubtree) {
    SceneNodeExtensions::SetLayerRecursively(b, 5);
    SceneNodeExtensions::SetHideFlagsRecursively(b, Platform::HideFlags::HideInHierarchy);
    for (SceneNode* node : {&b, &b1, &b2}) {
        EXPECT_EQ(node->Layer(), 5);
        EXPECT_EQ(node->HideFlags(), Platform::HideFlags::HideInHierarchy);
    }
    EXPECT_EQ(root.Layer(), 0);
    EXPECT_EQ(a.HideFlags(), Platform::HideFlags::None);
}

TEST_F(SceneNodeExtensionsTest, ActiveFlagHelpers) {
    // Sets the own flag of each direct child, which wakes B1 and brings the active count from 1 to
    // 2.
    SceneNodeExtensions::SetChildrenActive(b, true);
    EXPECT_TRUE(b1.ActiveSelf());
    EXPECT_EQ(SceneNodeExtensions::GetActiveChildCount(b.GetTransform()), 2);

    // Null entries are allowed and skipped; the array below shows the same for another container
    // type, with the null first.
    std::vector<SceneNode*> list{&a, nullptr, &b2};
    SceneNodeExtensions::SetAllActive(list, false);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b2.ActiveSelf());
    std::array<SceneNode*, 2> array{nullptr, &b1};
    SceneNodeExtensions::SetAllActive(array, false);
    EXPECT_FALSE(b1.ActiveSelf());
    EXPECT_EQ(SceneNodeExtensions::GetActiveChildCount(b.GetTransform()), 0);

    // Active in the hierarchy, not the own flag: children of an inactive node do not count.
    SceneNodeExtensions::SetChildrenActive(b, true);
    // Both children keep their own flag set, but with B off neither is active in the hierarchy, so
    // the count drops from 2 to 0.
    b.SetActive(false);
    EXPECT_EQ(SceneNodeExtensions::GetActiveChildCount(b.GetTransform()), 0);
}

// The path includes the node itself as its last entry, so for the root it has one entry and is
// never empty.
TEST_F(SceneNodeExtensionsTest, FullPathRunsFromTheRoot) {
    EXPECT_EQ(SceneNodeExtensions::GetFullPath(root), (std::vector<Transform*>{&root.GetTransform()}));
    EXPECT_EQ(SceneNodeExtensions::GetFullPath(a1),
              (std::vector<Transform*>{&root.GetTransform(), &a.GetTransform(), &a1.GetTransform()}));
}

// B stands at x = 10 and its child at local (1, 2, 0), so the child's world position is (11, 2, 0)
// and must stay so under A, which is at the origin. The moved children are appended after A1 in
// their old order.
TEST_F(SceneNodeExtensionsTest, ReparentAllChildrenMovesThemInOrderKeepingWorldPlacement) {
    b.GetTransform().SetLocalPosition({10, 0, 0});
    b2.GetTransform().SetLocalPosition({1, 2, 0});
    SceneNodeExtensions::ReparentAllChildren(b.GetTransform(), &a.GetTransform());
    EXPECT_EQ(b.ChildCount(), 0u);
    EXPECT_EQ(Names(a.Children()), (std::vector<std::string>{"A1", "B1", "Board Panel"}));
    EXPECT_EQ(b2.GetTransform().Position(), (Vector3{11, 2, 0}));

    SceneNodeExtensions::ReparentAllChildren(a.GetTransform(), &a.GetTransform());  // itself: nothing
    EXPECT_EQ(a.ChildCount(), 3u);
    // Below itself it could never finish: refused before anything moves.
    EXPECT_THROW(SceneNodeExtensions::ReparentAllChildren(a.GetTransform(), &b2.GetTransform()),
                 std::invalid_argument);
    // Still three children after the exception: the check runs before the first move, so a refused
    // call leaves no half-moved list.
    EXPECT_EQ(a.ChildCount(), 3u);

    // Without a parent the nodes become roots, and the world position is kept here as well.
    SceneNodeExtensions::UnparentAllChildren(a.GetTransform());
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(b2.Parent(), nullptr);
    EXPECT_EQ(b2.GetTransform().Position(), (Vector3{11, 2, 0}));
}

TEST_F(SceneNodeExtensionsTest, SearchIsDepthFirstFromTheNodeItself) {
    // Both nodes named A1 are below Root, but A is visited with its whole subtree before B, so the
    // first one is the answer.
    engine.CreateNode("A1", &b);  // a second A1, found after the first
    EXPECT_EQ(SceneNodeExtensions::Search(root.GetTransform(), "Root"), &root.GetTransform());
    EXPECT_EQ(SceneNodeExtensions::Search(root.GetTransform(), "A1"), &a1.GetTransform());
    EXPECT_EQ(SceneNodeExtensions::Search(root.GetTransform(), "B1"), &b1.GetTransform());  // inactive too
    // The search stays inside the given subtree: B is a sibling of A and is not found from there.
    EXPECT_EQ(SceneNodeExtensions::Search(a.GetTransform(), "B"), nullptr);
    // Matches any part of the name and ignores case: "d pan" spans the space in "Board Panel", and
    // "BOARD" matches its start.
    EXPECT_EQ(SceneNodeExtensions::SearchContains(root.GetTransform(), "d pan"), &b2.GetTransform());
    EXPECT_EQ(SceneNodeExtensions::SearchContains(root.GetTransform(), "BOARD"), &b2.GetTransform());
    EXPECT_EQ(SceneNodeExtensions::SearchContains(root.GetTransform(), "missing"), nullptr);
}

// A descendant at any depth counts, as A1 does for Root through A, but a node is neither child nor
// parent of itself.
TEST_F(SceneNodeExtensionsTest, AncestryIsStrict) {
    EXPECT_TRUE(SceneNodeExtensions::IsChildOf(a1.GetTransform(), root.GetTransform()));
    EXPECT_FALSE(SceneNodeExtensions::IsChildOf(a1.GetTransform(), a1.GetTransform()));
    EXPECT_FALSE(SceneNodeExtensions::IsChildOf(a1.GetTransform(), b.GetTransform()));
    EXPECT_TRUE(SceneNodeExtensions::IsParentOf(root.GetTransform(), b2.GetTransform()));
    EXPECT_FALSE(SceneNodeExtensions::IsParentOf(b2.GetTransform(), root.GetTransform()));
    EXPECT_FALSE(SceneNodeExtensions::IsParentOf(b.GetTransform(), b.GetTransform()));
}

// Component by component, A gives 2 * 3 = 6, 2 * 0.5 = 1 and 1 * 1 = 1. A root has only its own
// scale.
TEST_F(SceneNodeExtensionsTest, WorldScaleMultipliesTheAncestorsScales) {
    root.GetTransform().SetLocalScale({2, 2, 1});
    a.GetTransform().SetLocalScale({3, 0.5f, 1});
    EXPECT_EQ(SceneNodeExtensions::GetWorldScale(root.GetTransform()), (Vector3{2, 2, 1}));
    EXPECT_EQ(SceneNodeExtensions::GetWorldScale(a.GetTransform()), (Vector3{6, 1, 1}));
}

}  // namespace
}  // namespace SceneTest
