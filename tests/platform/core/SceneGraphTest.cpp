// The scene graph: hierarchy and activation, component lookups, reparenting with world placement,
// transforms and rect layout, scene-wide searches and templates.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"

using Platform::EngineHarness;
using Platform::SceneNode;
using Platform::Vector2;
using Platform::Vector3;

namespace {

class Base : public Platform::Behaviour {
public:
    // Labels the component, so that a search result can be checked as a list of numbers.
    int id = 0;
};
// Must be found by searches for Base as well as by searches for its own type.
class Derived : public Base {};
class Other : public Platform::Component {};

// Awake counts, to show that a template's fields are set before its components wake.
class Tile : public Platform::Behaviour {
public:
    // The two starting values differ so that failures can be told apart: colourInAwake stays -2 if
    // Awake did not run, and becomes -1 if it ran before the colour was set.
    int colour = -1;
    int colourInAwake = -2;

protected:
    void Awake() override { colourInAwake = colour; }
};

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    constexpr float tolerance = 1e-4f;  // scene units
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Keeps the order of the search result, so comparing the ids also checks the order of the walk.
// The pointers must not be null.
std::vector<int> Ids(const std::vector<Base*>& found) {
    std::vector<int> ids;
    for (const Base* b : found) ids.push_back(b->id);
    return ids;
}

class SceneGraphTest : public ::testing::Test {
protected:
    SceneGraphTest() { Platform::Log::SetEchoToStderr(false); }
    EngineHarness engine;

    // Takes the layout values in the same order as the case tables below, so that a row can be
    // passed straight through.
    static Platform::RectTransform& AddLayout(SceneNode& node, Vector2 anchorMin, Vector2 anchorMax,
                                              Vector2 pivot, Vector2 anchored, Vector2 sizeDelta) {
        auto& rect = node.AddRectTransform();
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(anchored);
        rect.SetSizeDelta(sizeDelta);
        return rect;
    }

    Base& AddBase(SceneNode& node, int id, bool derived = false) {
        Base& b = derived ? node.AddComponent<Derived>() : node.AddComponent<Base>();
        b.id = id;
        return b;
    }
};

TEST_F(SceneGraphTest, LookupsSearchSelfFirstThenChildrenDepthFirstSkippingInactive) {
    // root(1) ── a(2) ── a1(3, inactive)
    //          └ b(4, derived) ── b1(5)
    auto& root = engine.CreateNode("root");
    // Creation order is sibling order, which the expected lists below depend on.
    auto& a = engine.CreateNode("a", &root);
    auto& a1 = engine.CreateNode("a1", &a);
    auto& b = engine.CreateNode("b", &root);
    auto& b1 = engine.CreateNode("b1", &b);
    AddBase(root, 1);
    AddBase(a, 2);
    AddBase(a1, 3);
    AddBase(b, 4, true);
    AddBase(b1, 5);
    a1.SetActive(false);
    b1.AddComponent<Other>();

    EXPECT_EQ(root.GetComponent<Base>()->id, 1);
    EXPECT_EQ(b.GetComponent<Derived>()->id, 4);
    // GetComponent looks at the node itself, so the Derived on its child b is not found.
    EXPECT_EQ(root.GetComponent<Derived>(), nullptr);
    // A node comes before its children and a whole branch before the next sibling: b1 follows b,
    // and a1 is left out as inactive.
    EXPECT_EQ(Ids(root.GetComponentsInChildren<Base>()), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(Ids(root.GetComponentsInChildren<Base>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(root.GetComponentInChildren<Derived>()->id, 4);
    EXPECT_EQ(root.GetComponentInChildren<Other>()->Node().Name(), "b1");
    // The starting node gets no exception: a1 is inactive, so its own component is skipped too
    // unless inactive ones are asked for.
    EXPECT_EQ(a1.GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(a1.GetComponentInChildren<Base>(true)->id, 3);
    // The search upwards starts at the node itself, so b1 finds its own component before that of
    // b.
    EXPECT_EQ(b1.GetComponentInParent<Base>()->id, 5);
    EXPECT_EQ(b1.GetComponentInParent<Derived>()->id, 4);
    EXPECT_EQ(a1.GetComponentInParent<Base>()->id, 2);  // the inactive node itself is skipped
    EXPECT_EQ(a1.GetComponentInParent<Base>(true)->id, 3);
    EXPECT_EQ(b1.GetComponents<Other>().size(), 1u);

    EXPECT_EQ(engine.GetScene().FindFirstObjectOfType<Derived>()->id, 4);
    EXPECT_EQ(Ids(engine.GetScene().FindObjectsOfType<Base>()), (std::vector<int>{1, 2, 4, 5}));
    a.SetActive(false);
    root.GetComponent<Base>()->SetEnabled(false);  // disabled still counts, inactive does not
    EXPECT_EQ(engine.GetScene().FindFirstObjectOfType<Base>()->id, 1);
    EXPECT_EQ(engine.GetScene().FindNode("a"), nullptr);
    EXPECT_EQ(engine.GetScene().FindNode("b1"), &b1);
}

TEST_F(SceneGraphTest, SetParentKeepsWorldPlacementOrLocalOnRequest) {
    auto& from = engine.CreateNode("from");
    // Puts the child at world (10, 0) + (1, 0) = (11, 0), the place that must survive the first
    // move.
    from.GetTransform().SetLocalPosition({10, 0, 0});
    auto& to = engine.CreateNode("to");
    to.GetTransform().SetLocalPosition({0, 5, 0});
    to.GetTransform().SetLocalScale({2, 2, 1});
    to.GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto& node = engine.CreateNode("node", &from);
    node.GetTransform().SetLocalPosition({1, 0, 0});

    // The local values are worked out anew to keep the world placement. Relative to the parent at
    // (0, 5) the node is at (11, -5); turned back by 90° that is (-5, -11), and halved for the
    // scale (-2.5, -5.5).
    node.SetParent(&to);
    ExpectNear(node.GetTransform().Position(), {11, 0, 0}, "world position stays");
    ExpectNear(node.GetTransform().LocalScale(), {0.5f, 0.5f, 1}, "scale compensates");
    // The world angle stays 0, so the local rotation has to cancel the parent's 90°.
    EXPECT_NEAR(node.GetTransform().EulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(to.Child(0), &node);
    EXPECT_EQ(from.ChildCount(), 0u);

    const Vector3 localUnderTo = node.GetTransform().LocalPosition();
    // With false the local values are carried over untouched, so the node jumps in the world: (10,
    // 0) + (-2.5, -5.5) = (7.5, -5.5).
    node.SetParent(&from, false);
    ExpectNear(node.GetTransform().LocalPosition(), localUnderTo, "local kept");
    ExpectNear(node.GetTransform().LocalScale(), {0.5f, 0.5f, 1}, "local scale kept");
    ExpectNear(node.GetTransform().Position(), Vector3{10, 0, 0} + localUnderTo,
               "placed from the new parent");
    node.GetTransform().SetLocalPosition({1, 0, 0});
    node.SetParent(&to, false);
    // Rotated 90° about z and scaled by 2: local (1, 0) lands 2 units above the parent.
    ExpectNear(node.GetTransform().Position(), {0, 7, 0}, "local placement kept");
    // A node's own position is the origin of its local space, whatever the rotation and scale
    // above it.
    ExpectNear(node.GetTransform().InverseTransformPoint(node.GetTransform().Position()), {0, 0, 0},
               "inverse");

    node.SetParent(nullptr);
    EXPECT_EQ(node.Parent(), nullptr);
    // The node now counts as a root beside from and to.
    EXPECT_EQ(engine.GetScene().RootCount(), 3u);
    ExpectNear(node.GetTransform().LocalPosition(), {0, 7, 0}, "root keeps world position");
}

TEST_F(SceneGraphTest, LocalEulerAnglesReadBackAsSetSoStepwiseSpinsAccumulate) {
    auto& spinner = engine.CreateNode("spinner");
    auto& transform = spinner.GetTransform();
    for (int step = 0; step < 50; ++step)
        transform.SetLocalEulerAngles(transform.LocalEulerAngles() + Vector3{0, 0, 10});
    // The angles are kept as written, 50 x 10 = 500, and not folded into one turn. Code that
    // reads, adds and writes back can therefore count whole turns.
    EXPECT_FLOAT_EQ(transform.LocalEulerAngles().z, 500.0f);
    // The rotation itself is 500 - 360 = 140 degrees, so the x axis turns to (cos 140°, sin 140°).
    ExpectNear(transform.TransformVector({1, 0, 0}), {-0.76604f, 0.64279f, 0}, "turned 140 degrees");
    // A quaternion holds no count of turns, so after setting one the angle reads back as 140.
    transform.SetLocalRotation(Platform::Quaternion::Euler(0, 0, 500));
    EXPECT_NEAR(transform.LocalEulerAngles().z, 140.0f, 1e-3f);
}

TEST_F(SceneGraphTest, SetParentRefusesCyclesAndFollowsTheNewParentsActivity) {
    auto& a = engine.CreateNode("a");
    auto& b = engine.CreateNode("b", &a);
    // b is a child of a, so this would close a loop; the next line tries the shortest loop, a node
    // under itself.
    EXPECT_THROW(a.SetParent(&b), std::invalid_argument);
    EXPECT_THROW(a.SetParent(&a), std::invalid_argument);

    auto& hidden = engine.CreateNode("hidden");
    hidden.SetActive(false);
    // Added while b is still active, so the change seen below comes from the move alone.
    auto& c = b.AddComponent<Base>();
    b.SetParent(&hidden);
    EXPECT_FALSE(b.ActiveInHierarchy());
    EXPECT_FALSE(c.IsActiveAndEnabled());
    // Moving under the hidden node did not touch b's own active flag, so b is active again as soon
    // as it has left.
    b.SetParent(nullptr);
    EXPECT_TRUE(c.IsActiveAndEnabled());
}

TEST_F(SceneGraphTest, SiblingOrderCanBeChanged) {
    auto& parent = engine.CreateNode("p");
    auto& x = engine.CreateNode("x", &parent);
    auto& y = engine.CreateNode("y", &parent);
    auto& z = engine.CreateNode("z", &parent);
    // The order goes from x y z to z x y, and then, with x moved last, to z y x.
    z.SetAsFirstSibling();
    x.SetAsLastSibling();
    EXPECT_EQ(parent.Children(), (std::vector<SceneNode*>{&z, &y, &x}));
    EXPECT_EQ(y.SiblingIndex(), 1u);
    EXPECT_THROW((void)parent.Child(3), std::out_of_range);
}

// Nodes remember where they stood among their siblings to find themselves quickly; whatever order the
// moves, reorders and removals come in, every node must still be found at its real place. A model of
// the expected orders follows a long pseudo-random run of such steps.
TEST_F(SceneGraphTest, SiblingPlacesStayRightThroughMovesReordersAndRemovals) {
    std::vector<SceneNode*> parents = {&engine.CreateNode("pool"), &engine.CreateNode("board")};
    // Holds the expected children of each parent, in order, and is changed by index alongside
    // every step on the real nodes.
    std::vector<std::vector<SceneNode*>> model(parents.size());
    for (std::size_t p = 0; p < parents.size(); ++p) {
        for (int i = 0; i < 12; ++i) model[p].push_back(&engine.CreateNode("n", parents[p]));
    }
    // A fixed start value makes every run take the same steps, so a failing step number can be
    // reproduced.
    std::uint32_t random = 12345;
    // The unsigned product wraps by design. The low bits of such a generator repeat after short
    // periods, so they are shifted out before the remainder is taken. The limit must not be 0.
    auto next = [&random](std::size_t below) {
        random = random * 1664525u + 1013904223u;
        return static_cast<std::size_t>(random >> 8) % below;
    };
    for (int step = 0; step < 600; ++step) {
        const std::size_t from = next(parents.size());
        // Moves can empty a parent, and next(0) would divide by zero.
        if (model[from].empty()) continue;
        // One time in four the last child is taken outright, so the end of the list is exercised
        // more often than an even choice would do.
        const std::size_t picked = next(4) == 0 ? model[from].size() - 1 : next(model[from].size());
        SceneNode* node = model[from][picked];
        // Of six outcomes three move the node, two reorder it and one replaces it.
        switch (next(6)) {
            case 0:
            case 1:
            case 2: {  // to the other parent, as its last child
                // Works because there are exactly two parents, 0 and 1.
                const std::size_t to = 1 - from;
                node->SetParent(parents[to], false);
                model[from].erase(model[from].begin() + static_cast<std::ptrdiff_t>(picked));
                model[to].push_back(node);
                break;
            }
            case 3:
            case 4: {  // a new place among the same siblings
                // The place is the index the node has afterwards. The model therefore erases first
                // and inserts second: in A B C D, moving A to 2 gives B C A D. Erasing first also
                // keeps the largest place, size - 1, a valid end position.
                const std::size_t place = next(model[from].size());
                node->SetSiblingIndex(place);
                model[from].erase(model[from].begin() + static_cast<std::ptrdiff_t>(picked));
                model[from].insert(model[from].begin() + static_cast<std::ptrdiff_t>(place), node);
                break;
            }
            default: {  // removed, and a newcomer appended in its place
                // The pointer is dead after this, so the model drops it by index. The newcomer
                // keeps the total at 24 nodes.
                Platform::DestroyImmediate(node);
                model[from].erase(model[from].begin() + static_cast<std::ptrdiff_t>(picked));
                model[from].push_back(&engine.CreateNode("n", parents[from]));
                break;
            }
        }
        // Asking for places refreshes what the nodes remember, so it is done now and then only: the
        // moves in between work from stale memories.
        const bool askPlaces = step % 50 == 49;
        for (std::size_t p = 0; p < parents.size(); ++p) {
            // Asserted at every step, because after a first difference the model's indices would
            // no longer pick the intended nodes.
            ASSERT_EQ(parents[p]->Children(), model[p]) << "step " << step;
            for (std::size_t i = 0; askPlaces && i < model[p].size(); ++i)
                ASSERT_EQ(model[p][i]->SiblingIndex(), i) << "step " << step;
        }
    }
}

TEST_F(SceneGraphTest, RectTransformPlacesThePivotFromTheAnchorsInTheParentRect) {
    auto& canvas = engine.CreateNode("canvas");
    auto& canvasRect = canvas.AddRectTransform();
    // With anchors and pivot at zero the canvas's origin is its lower left corner, so the world
    // corners read below are also positions in the canvas.
    canvasRect.SetAnchorMin({0, 0});
    canvasRect.SetAnchorMax({0, 0});
    canvasRect.SetPivot({0, 0});
    canvasRect.SetSizeDelta({1080, 1920});

    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Platform::Rect expectedInParent;  // the child's rect in the canvas's space
        const char* description;
    };
    // The anchors span a part of the parent and sizeDelta is added to that span. For the top bar
    // the width is 1080 - 40 = 1040 and the pivot sits at (540, 1920 - 10). The rect then starts
    // at 540 - 520 = 20 and 1910 - 200 = 1710.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}, "centred"},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}, "stretched"},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 200}, {20, 1710, 1040, 200}, "top bar inset"},
        {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 60}, {1015, 5, 60, 60}, "bottom-right corner"},
    };
    for (const Case& c : cases) {
        auto& child = engine.CreateNode(c.description, &canvas);
        auto& rect = AddLayout(child, c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        // Corners 0 and 2 are the lower left and upper right ones, which is enough to rebuild a
        // rect that is not rotated.
        EXPECT_EQ(Platform::Rect::MinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y),
                  c.expectedInParent)
            << c.description;
    }
    // Writing the local position writes the anchored position.
    auto& moved = engine.CreateNode("moved", &canvas);
    auto& rect = moved.AddRectTransform();
    moved.GetTransform().SetLocalPosition({600, 1000, 3});
    // The default anchors are at the parent's centre (540, 960), so (600, 1000) is an offset of
    // (60, 40). The z value passes through unchanged.
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(60, 40));
    EXPECT_EQ(moved.GetTransform().LocalPosition(), Vector3(600, 1000, 3));
}

TEST_F(SceneGraphTest, WorldMatricesOfNestedRectsComposeEachLevelsLocalMatrixExactly) {
    // The world matrix is worked out in one walk up the parents; it must be bit for bit the product of
    // each level's own local matrix, through rects of every anchoring, a plain node, rotation and scale.
    struct Level {
        bool hasRect;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vector3 position;  // for a plain node; z for a rect
        float degrees;
        Vector3 scale;
    };
    // Each row becomes the child of the row before it, so an error at one level also shows in the
    // levels below.
    const Level levels[] = {
        {true, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}, {0, 0, 0}, 0, {1, 1, 1}},
        {true, {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 200}, {0, 0, 2}, 0, {1, 1, 1}},
        {false, {}, {}, {}, {}, {}, {13.5f, -7.25f, 1}, 30, {1.5f, 0.75f, 1}},
        {true, {0.2f, 0.1f}, {0.9f, 0.7f}, {0.3f, 0.6f}, {3.3f, -1.7f}, {-11, 17}, {0, 0, -1}, -12.5f, {0.9f, 1.1f, 1}},
        {true, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {21, 8}, {64, 48}, {0, 0, 0}, 45, {2, 2, 1}},
    };
    SceneNode* parent = nullptr;
    for (const Level& level : levels) {
        SceneNode& node = engine.CreateNode("level", parent);
        if (level.hasRect) {
            AddLayout(node, level.anchorMin, level.anchorMax, level.pivot, level.anchored, level.sizeDelta);
            // For a rect x and y come from the layout. They are written back as read, so that only
            // z changes.
            node.GetTransform().SetLocalPosition({node.GetTransform().LocalPosition().x,
                                                  node.GetTransform().LocalPosition().y, level.position.z});
        } else {
            node.GetTransform().SetLocalPosition(level.position);
        }
        node.GetTransform().SetLocalEulerAngles({0, 0, level.degrees});
        node.GetTransform().SetLocalScale(level.scale);

        const Platform::Transform& transform = node.GetTransform();
        // The parent's world matrix comes from the call without a rect, so the check also ties the
        // two forms together. The grouping matters: float products are not associative, and
        // another order could differ in the last bits.
        const Platform::Matrix4x4 composed = parent != nullptr
                                                 ? parent->GetTransform().LocalToWorldMatrix() * transform.LocalMatrix()
                                                 : transform.LocalMatrix();
        Platform::Rect ownRect;
        // Compared without a tolerance, on purpose; the same call also hands back the node's own
        // rect.
        EXPECT_EQ(transform.LocalToWorldMatrix(ownRect).m, composed.m);
        // A node without a rect transform must report an empty rect, not that of the nearest rect
        // above it.
        EXPECT_EQ(ownRect, level.hasRect ? node.GetRectTransform()->GetRect() : Platform::Rect());
        parent = &node;
    }
}

TEST_F(SceneGraphTest, TemplatesBuildFreshSubtreesWhoseComponentsWakeAfterTheBuilder) {
    // The builder runs anew for each Instantiate. It must attach its node to the parent it is
    // given and return the root of what it built.
    Platform::Templates::Register("Tile", [](SceneNode* parent) -> SceneNode& {
        auto& node = Platform::Engine::ActiveScene().CreateNode("Tile", parent);
        // The colour is set after the component is added, so Awake can see 3 only if waking waits
        // for the builder to finish.
        node.AddComponent<Tile>().colour = 3;
        Platform::Engine::ActiveScene().CreateNode("Shadow", &node);
        return node;
    });
    auto& board = engine.CreateNode("board");
    SceneNode* first = Platform::Templates::Instantiate("Tile", &board);
    ASSERT_NE(first, nullptr);
    first->GetComponent<Tile>()->colour = 9;  // live state is never copied
    SceneNode* second = Platform::Templates::Instantiate("Tile", &board);
    EXPECT_EQ(first->Parent(), &board);
    EXPECT_EQ(second->GetComponent<Tile>()->colour, 3);
    EXPECT_EQ(second->GetComponent<Tile>()->colourInAwake, 3);
    EXPECT_EQ(second->ChildCount(), 1u);
    EXPECT_EQ(board.ChildCount(), 2u);

    // Clears earlier entries, so the message found below must come from this call.
    Platform::Log::ClearRecent();
    EXPECT_EQ(Platform::Templates::Instantiate("Missing", &board), nullptr);
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error,
                                        "TEMPLATES: unknown template 'Missing' -> nothing created"));
    // Registering a name that is already taken is accepted, and a single Unregister then removes
    // it altogether.
    EXPECT_TRUE(Platform::Templates::Register("Tile", [](SceneNode* parent) -> SceneNode& {
        return Platform::Engine::ActiveScene().CreateNode("Tile2", parent);
    }));
    EXPECT_TRUE(Platform::Templates::Unregister("Tile"));
    EXPECT_FALSE(Platform::Templates::Contains("Tile"));
}

TEST_F(SceneGraphTest, ComponentNodeIsUnavailableBeforeAttachment) {
    // Built directly and not through AddComponent, so it belongs to no node, and Node() has to
    // throw because it has nothing to return a reference to.
    Base loose;
    EXPECT_THROW((void)loose.Node(), std::logic_error);
}

}  // namespace
