// Pointer routing: which area a press hits, the order of enter/down/exit/up/click as a held pointer
// moves across areas, fade-group rules, the multi-touch switch, and handlers that vanish mid-gesture.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "UIFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/UIImage.h"
#include "platform/core/ui/UILayout.h"
#include "support/ManyComponentTypes.h"

using Platform::PointerRouter;
using Strings = std::vector<std::string>;

namespace {

constexpr int Mouse = Platform::PointerEventData::MousePointerId;

class InputRouting : public ::testing::Test, protected UITest::CanvasFixture {};

TEST_F(InputRouting, TheTopmostAreaTakesThePress) {
    Area("below", {0, 0, 200, 200});
    Area("above", {100, 100, 200, 200});  // a later sibling draws over the earlier one
    PointerRouter::Down(Mouse, {150, 150});
    PointerRouter::Up(Mouse, {150, 150});
    PointerRouter::Down(Mouse, {50, 50});
    PointerRouter::Up(Mouse, {50, 50});
    EXPECT_EQ(log, (Strings{"above.Enter", "above.Down", "above.Up", "above.Click", "above.Exit",
                            "below.Enter", "below.Down", "below.Up", "below.Click", "below.Exit"}));
}

TEST_F(InputRouting, AHeldPointerEntersEveryAreaItCrossesAndReleasesToWhereItPressed) {
    Area("a", {0, 0, 100, 100});
    Area("b", {100, 0, 100, 100});
    Area("c", {200, 0, 100, 100});
    PointerRouter::Down(0, {50, 50});
    PointerRouter::Move(0, {60, 50});  // still over a: nothing new
    PointerRouter::Move(0, {150, 50});
    PointerRouter::Move(0, {250, 50});
    PointerRouter::Up(0, {250, 50});
    EXPECT_EQ(log, (Strings{"a.Enter", "a.Down", "a.Exit", "b.Enter", "b.Exit", "c.Enter", "a.Up", "c.Exit"}))
        << "no click: released over another area than the pressed one";
}

// Notes whether each enter came with a press.
class EnterProbe : public Platform::Behaviour, public Platform::IPointerEnterHandler {
public:
    std::vector<bool> atPress;
    void OnPointerEnter(Platform::PointerEventData& data) override { atPress.push_back(data.atPress); }
};

TEST_F(InputRouting, EntersThatComeWithAPressAreMarked) {
    auto& a = Rect("a", {0, 0, 100, 100});
    a.AddComponent<Platform::TouchArea>();
    auto& b = Rect("b", {100, 0, 100, 100});
    b.AddComponent<Platform::TouchArea>();
    auto& probeA = a.AddComponent<EnterProbe>();
    auto& probeB = b.AddComponent<EnterProbe>();
    PointerRouter::Down(0, {50, 50});
    PointerRouter::Move(0, {150, 50});
    PointerRouter::Up(0, {150, 50});
    EXPECT_EQ(probeA.atPress, (std::vector<bool>{true}));
    EXPECT_EQ(probeB.atPress, (std::vector<bool>{false}));
}

TEST_F(InputRouting, ParentAreasReceiveTheEventsOfTheirChildren) {
    auto& parent = Rect("parent", {0, 0, 400, 400});
    parent.AddComponent<UITest::PointerRecorder>("parent", log);
    Area("child", {0, 0, 100, 100}, &parent);
    Area("other", {200, 0, 100, 100}, &parent);
    PointerRouter::Down(0, {50, 50});
    PointerRouter::Move(0, {250, 50});
    PointerRouter::Up(0, {250, 50});
    // The child's node handles the down itself, so the parent gets only the hover changes.
    EXPECT_EQ(log, (Strings{"child.Enter", "parent.Enter", "child.Down", "child.Exit", "other.Enter",
                            "child.Up", "other.Exit", "parent.Exit"}));
}

TEST_F(InputRouting, FadeGroupsDecideWhetherAreasTakeOrPassThePointer) {
    Area("board", {0, 0, 500, 500});
    auto& overlay = Area("overlay", {0, 0, 500, 500});
    auto& group = overlay.AddComponent<Platform::FadeGroup>();

    group.SetInteractable(false);  // takes the hit, delivers nothing
    PointerRouter::Down(0, {10, 10});
    PointerRouter::Up(0, {10, 10});
    EXPECT_TRUE(log.empty());

    group.SetBlocksPointer(false);  // transparent to hits: the board below gets it
    PointerRouter::Down(0, {10, 10});
    PointerRouter::Up(0, {10, 10});
    EXPECT_EQ(log, (Strings{"board.Enter", "board.Down", "board.Up", "board.Click", "board.Exit"}));
}

TEST_F(InputRouting, NothingIsHitOffTheCanvasOrOnGraphicsThatIgnoreThePointer) {
    auto& label = Area("label", {0, 0, 1080, 1920});
    label.GetComponent<Platform::TouchArea>()->SetRaycastTarget(false);
    PointerRouter::Down(0, {500, 500});
    PointerRouter::Up(0, {500, 500});
    PointerRouter::Down(1, {-20, 500});  // on the bar beside the canvas
    PointerRouter::Up(1, {-20, 500});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(PointerRouter::Raycast({500, 500}), nullptr);
}

TEST_F(InputRouting, WithMultiTouchOffOnlyTheFirstFingerIsFollowed) {
    Area("a", {0, 0, 100, 100});
    Area("b", {100, 0, 100, 100});
    Platform::Application::SetMultiTouchEnabled(false);
    PointerRouter::Down(0, {50, 50});
    PointerRouter::Down(1, {150, 50});  // ignored while finger 0 is down
    PointerRouter::Up(1, {150, 50});
    PointerRouter::Up(0, {50, 50});
    PointerRouter::Down(1, {150, 50});  // the first finger down now
    PointerRouter::Up(1, {150, 50});
    EXPECT_EQ(log, (Strings{"a.Enter", "a.Down", "a.Up", "a.Click", "a.Exit", "b.Enter", "b.Down", "b.Up",
                            "b.Click", "b.Exit"}));

    log.clear();
    Platform::Application::SetMultiTouchEnabled(true);
    PointerRouter::Down(0, {50, 50});
    PointerRouter::Down(1, {150, 50});
    EXPECT_EQ(PointerRouter::HeldPointerCount(), 2);
    EXPECT_EQ(log, (Strings{"a.Enter", "a.Down", "b.Enter", "b.Down"}));
}

TEST_F(InputRouting, HandlersDestroyedOrDisabledMidGestureAreSkipped) {
    auto& pressed = Area("pressed", {0, 0, 100, 100});
    auto& entered = Area("entered", {100, 0, 100, 100});
    PointerRouter::Down(0, {50, 50});
    PointerRouter::Move(0, {150, 50});
    Platform::DestroyImmediate(&pressed);
    entered.GetComponent<UITest::PointerRecorder>()->SetEnabled(false);
    PointerRouter::Up(0, {150, 50});
    EXPECT_EQ(log, (Strings{"pressed.Enter", "pressed.Down", "pressed.Exit", "entered.Enter"}));
    EXPECT_EQ(PointerRouter::HeldPointerCount(), 0);
}

TEST_F(InputRouting, CancelReleasesWithoutClicksAndEngineResetForgetsPointers) {
    Area("a", {0, 0, 100, 100});
    PointerRouter::Down(0, {50, 50});
    PointerRouter::CancelAll();
    EXPECT_EQ(log, (Strings{"a.Enter", "a.Down", "a.Up", "a.Exit"}));
    PointerRouter::Down(0, {50, 50});
    Platform::Engine::Reset();
    EXPECT_EQ(PointerRouter::HeldPointerCount(), 0);
}

// The hit a raycast must find: the last graphic of the draw order that catches the pointer there.
const Platform::Graphic* TopmostInDrawOrder(Platform::Vector2 at) {
    const auto graphics = Platform::UILayout::GraphicsInDrawOrder(Platform::Engine::ActiveScene());
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        const Platform::Graphic* graphic = *it;
        if (graphic->RaycastTarget() && graphic->CanvasRect().Contains(at) &&
            Platform::FadeGroup::Resolve(graphic->Node()).blocksPointer)
            return graphic;
    }
    return nullptr;
}

TEST_F(InputRouting, TheRaycastFindsTheTopmostGraphicOfTheDrawOrderEverywhere) {
    // Overlapping pieces of every kind the draw order knows: children over parents and later siblings
    // over earlier ones, canvases by sorting order with the behind-world one under all, a nested canvas
    // (drawn with its parent's), a disabled canvas, an inactive subtree, graphics disabled or ignoring
    // the pointer, a group that lets the pointer through, and a world node outside every canvas.
    auto& parent = Rect("parent", {0, 0, 300, 300});
    parent.AddComponent<Platform::UIImage>();
    Rect("child", {50, 50, 100, 100}, &parent).AddComponent<Platform::UIImage>();
    Rect("later", {100, 100, 150, 150}).AddComponent<Platform::TouchArea>();
    auto& ignoring = Rect("ignoring", {0, 200, 400, 60});
    ignoring.AddComponent<Platform::UIImage>().SetRaycastTarget(false);
    auto& disabled = Rect("disabled", {0, 0, 60, 400});
    disabled.AddComponent<Platform::UIImage>().SetEnabled(false);
    auto& hidden = Rect("hidden", {0, 0, 400, 400});
    hidden.AddComponent<Platform::UIImage>();
    hidden.SetActive(false);
    auto& passing = Rect("passing", {250, 0, 100, 400});
    passing.AddComponent<Platform::UIImage>();
    passing.AddComponent<Platform::FadeGroup>().SetBlocksPointer(false);
    auto& nested = Rect("nested", {150, 150, 100, 100}, &parent);
    nested.AddComponent<Platform::Canvas>();
    nested.AddComponent<Platform::TouchArea>();

    auto& world = engine.CreateNode("World");
    engine.CreateNode("Tile", &world);
    auto& overlayNode = engine.CreateNode("Overlay", &world);  // a canvas under a plain node
    overlayNode.AddComponent<Platform::Canvas>().SetSortingOrder(5);
    auto& popup = Rect("popup", {200, 200, 80, 80}, &overlayNode);
    popup.AddComponent<Platform::TouchArea>();
    auto& backdropNode = engine.CreateNode("Backdrop");
    auto& backdrop = backdropNode.AddComponent<Platform::Canvas>();
    backdrop.SetSortingOrder(9);
    backdrop.SetDrawsBehindWorld(true);
    Rect("backdrop image", {0, 0, 500, 500}, &backdropNode).AddComponent<Platform::UIImage>();
    auto& offNode = engine.CreateNode("Off");
    offNode.AddComponent<Platform::Canvas>().SetEnabled(false);
    offNode.GetComponent<Platform::Canvas>()->SetSortingOrder(20);
    Rect("off image", {0, 0, 500, 500}, &offNode).AddComponent<Platform::TouchArea>();

    int hits = 0;
    for (float x = 5; x < 520; x += 10) {
        for (float y = 5; y < 520; y += 10) {
            const Platform::Graphic* expected = TopmostInDrawOrder({x, y});
            ASSERT_EQ(PointerRouter::Raycast({x, y}), expected) << "at " << x << ", " << y;
            hits += expected != nullptr;
        }
    }
    EXPECT_GT(hits, 1000);  // the grid crosses the pieces, not only empty canvas
}

}  // namespace

namespace {

// Raycasts a grid over the canvas and checks every hit against the draw order.
void ExpectRaycastsFollowTheDrawOrder(const std::string& step) {
    for (float x = 5; x < 420; x += 10) {
        for (float y = 5; y < 420; y += 10) {
            ASSERT_EQ(PointerRouter::Raycast({x, y}), TopmostInDrawOrder({x, y}))
                << step << ": at " << x << ", " << y;
        }
    }
}

// A handler that is no component, so it can be copied.
class CopyableClick : public Platform::IPointerClickHandler {
public:
    void OnPointerClick(Platform::PointerEventData&) override {}
};

template <class I>
void ExpectPartAsCast(Platform::PointerTarget& target, const char* what) {
    EXPECT_EQ(target.As<I>(), dynamic_cast<I*>(&target)) << what;
}
void ExpectPartsAsCasts(Platform::PointerTarget& target, const char* what) {
    ExpectPartAsCast<Platform::IPointerDownHandler>(target, what);
    ExpectPartAsCast<Platform::IPointerUpHandler>(target, what);
    ExpectPartAsCast<Platform::IPointerEnterHandler>(target, what);
    ExpectPartAsCast<Platform::IPointerExitHandler>(target, what);
    ExpectPartAsCast<Platform::IPointerClickHandler>(target, what);
}

// The router reaches a handler's interfaces through the parts each interface named as it was built.
TEST_F(InputRouting, AHandlerKnowsItsInterfacesAsACastWouldAndACopyKnowsItsOwn) {
    auto& node = Area("all", {0, 0, 100, 100});
    ExpectPartsAsCasts(*node.GetComponent<UITest::PointerRecorder>(), "all five");
    ExpectPartsAsCasts(node.AddComponent<EnterProbe>(), "enter only");
    CopyableClick original;
    CopyableClick copy = original;
    ExpectPartsAsCasts(copy, "a copy");
    EXPECT_EQ(copy.As<Platform::IPointerClickHandler>(), &copy) << "not the original's part";
    copy = original;
    EXPECT_EQ(copy.As<Platform::IPointerClickHandler>(), &copy) << "assigning keeps its own part";
}

// Types of their own, so the first press of the test below is the first time the router meets them.
class LateArea : public Platform::TouchArea {};
class LateRecorder : public UITest::PointerRecorder {
public:
    using PointerRecorder::PointerRecorder;
};

// Learnt ahead over a table that fills up (types met after it is full are told apart at each use): a
// hidden area shown later and an area made after the learning both take their presses.
TEST_F(InputRouting, TypesLearntAheadOverAFullTableStillRouteEveryPress) {
    auto& hidden = Area("hidden", {0, 0, 100, 100});
    hidden.SetActive(false);
    TestSupport::AddNumberedComponents<300>(engine.CreateNode("crowded"));
    PointerRouter::WarmUp(engine.GetScene());
    hidden.SetActive(true);
    auto& late = Rect("late", {200, 0, 100, 100});
    late.AddComponent<LateArea>();
    late.AddComponent<LateRecorder>("late", log);
    for (const float x : {50.0f, 250.0f}) {
        PointerRouter::Down(Mouse, {x, 50});
        PointerRouter::Up(Mouse, {x, 50});
    }
    EXPECT_EQ(log, (Strings{"hidden.Enter", "hidden.Down", "hidden.Up", "hidden.Click", "hidden.Exit",
                            "late.Enter", "late.Down", "late.Up", "late.Click", "late.Exit"}));
}

}  // namespace

TEST_F(InputRouting, TheRaycastFollowsCanvasesAddedMovedReorderedAndDestroyedBetweenRaycasts) {
    // The raycast keeps its list of canvases between calls; every change below must show in the next one.
    Area("base", {0, 0, 400, 400});
    auto& second = engine.CreateNode("Second");
    auto& secondCanvas = second.AddComponent<Platform::Canvas>();
    Rect("second area", {100, 100, 100, 100}, &second).AddComponent<Platform::TouchArea>();
    auto& plain = engine.CreateNode("Plain");
    auto& later = engine.CreateNode("Later", &plain);
    Rect("later area", {150, 150, 200, 200}, &later).AddComponent<Platform::TouchArea>();
    ExpectRaycastsFollowTheDrawOrder("first raycast");

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a canvas added under a plain node", [&] { later.AddComponent<Platform::Canvas>(); }},
        {"its node moved under another canvas (nested: drawn with it)", [&] { later.SetParent(&second); }},
        {"moved out again to a root", [&] { later.SetParent(nullptr); }},
        {"a canvas root placed before another of the same sorting order", [&] { later.SetSiblingIndex(0); }},
        {"the canvas holding a nested one destroyed", [&] {
             later.SetParent(&second);
             Platform::DestroyImmediate(&secondCanvas);
         }},
        {"a canvas disabled", [&] { later.GetComponent<Platform::Canvas>()->SetEnabled(false); }},
        {"enabled again, its node deactivated", [&] {
             later.GetComponent<Platform::Canvas>()->SetEnabled(true);
             later.SetActive(false);
         }},
        {"activated again, a node holding canvases destroyed", [&] {
             later.SetActive(true);
             Platform::DestroyImmediate(&second);
         }},
    };
    for (const auto& [step, change] : steps) {
        change();
        ExpectRaycastsFollowTheDrawOrder(step);
    }
}

TEST_F(InputRouting, TheRaycastFollowsEveryChangeInsideACanvasBetweenRaycasts) {
    // The raycast keeps each canvas's targets between calls; every change below must show in the next
    // one, each made after a raycast that listed the targets as they stood.
    auto& holder = engine.CreateNode("Holder");
    canvasNode.SetParent(&holder);
    auto& panel = Area("panel", {0, 0, 300, 300});
    auto& button = Area("button", {50, 50, 100, 100}, &panel);
    auto& label = Rect("label", {60, 60, 200, 40}, &panel);
    label.AddComponent<Platform::UIImage>();
    auto& side = Area("side", {200, 100, 150, 150});
    auto& nested = Rect("nested", {250, 250, 100, 100}, &panel);
    nested.AddComponent<Platform::Canvas>();
    Area("nested area", {0, 0, 50, 50}, &nested);
    ExpectRaycastsFollowTheDrawOrder("first raycast");

    auto* image = label.GetComponent<Platform::UIImage>();
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a target moved", [&] { button.GetRectTransform()->SetAnchoredPosition({120, 150}); }},
        {"a target resized", [&] { side.GetRectTransform()->SetSizeDelta({40, 300}); }},
        {"a parent moved with its targets", [&] { panel.GetTransform().SetLocalPosition({30, 20, 0}); }},
        {"a graphic disabled", [&] { image->SetEnabled(false); }},
        {"enabled again", [&] { image->SetEnabled(true); }},
        {"a graphic no longer catching the pointer", [&] { image->SetRaycastTarget(false); }},
        {"catching it again", [&] { image->SetRaycastTarget(true); }},
        {"a node deactivated", [&] { panel.SetActive(false); }},
        {"activated again", [&] { panel.SetActive(true); }},
        {"siblings reordered", [&] { side.SetAsFirstSibling(); }},
        {"a node moved under another", [&] { button.SetParent(&side, false); }},
        {"a target added", [&] { Area("added", {0, 100, 400, 30}, &side); }},
        {"a target destroyed", [&] { Platform::DestroyImmediate(image); }},
        {"a node holding targets destroyed", [&] { Platform::DestroyImmediate(&button); }},
        {"a nested canvas moved", [&] { nested.GetRectTransform()->SetAnchoredPosition({10, 300}); }},
        {"a group above the canvas letting the pointer through",
         [&] { holder.AddComponent<Platform::FadeGroup>().SetBlocksPointer(false); }},
        {"blocking it again", [&] { holder.GetComponent<Platform::FadeGroup>()->SetBlocksPointer(true); }},
        {"the canvas's parent moved", [&] { holder.GetTransform().SetLocalPosition({15, 25, 0}); }},
    };
    for (const auto& [step, change] : steps) {
        change();
        ExpectRaycastsFollowTheDrawOrder(step);
    }
}

TEST_F(InputRouting, NodesMovedWhereNoCanvasIsKeepTheRaycastsListOfCanvases) {
    // What the board does with its tiles every turn: from the pool's node to the board's and back.
    auto& pool = engine.CreateNode("Pool");
    auto& board = engine.CreateNode("Board");
    auto& tile = engine.CreateNode("Tile", &pool);
    engine.CreateNode("Frame", &tile);
    Area("area", {0, 0, 100, 100});
    auto& leaving = Area("leaving", {0, 0, 50, 50});
    (void)PointerRouter::Raycast({50, 50});
    const std::uint64_t before = Platform::SceneNode::PlacementVersion();
    tile.SetParent(&board, false);
    tile.SetParent(&pool, false);
    tile.SetSiblingIndex(0);
    EXPECT_EQ(Platform::SceneNode::PlacementVersion(), before);
    leaving.SetParent(&tile);  // a rect that leaves the canvas counts
    EXPECT_GT(Platform::SceneNode::PlacementVersion(), before);
}
