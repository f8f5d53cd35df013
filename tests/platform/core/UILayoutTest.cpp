// The UI model's geometry: the canvas-to-screen mapping at any window size, rect layout in reference
// pixels, fade groups and the drawing order shared with pointer hits.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/HorizontalLayout.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "platform/core/ui/UILayout.h"
#include "platform/core/ui/Viewport.h"

using Platform::Rect;
using Platform::Vector2;
using Platform::Viewport;

namespace {

// Compares computed rects, points, alphas and drawing order with fixed expected values. The
// Viewport tests need no engine: they fit the 1080 × 1920 canvas into a drawable and map points
// between the two. The other tests build a small node tree on a local CanvasFixture and query it
// through UILayout, FadeGroup or HorizontalLayout. Canvas rects are given by their bottom left
// corner with y going up, while screen rects start at the top left with y going down, so the same
// kind of Rect is read differently in the two groups.
constexpr float PixelTolerance = 0.01f;  // pixels: float rounding of the mappings

// The checks are non-fatal, so one wrong side doesn't hide the others or stop a caller's loop;
// what names the case in the failure message.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, PixelTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, PixelTolerance) << what;
    EXPECT_NEAR(actual.width, expected.width, PixelTolerance) << what;
    EXPECT_NEAR(actual.height, expected.height, PixelTolerance) << what;
}

TEST(Viewport, KeepsTheCanvasShapeCentredInAnyDrawable) {
    struct Case {
        Vector2 drawable;
        Rect content;  // screen pixels, top-left corner
        const char* what;
    };
    // The smaller of the two axis ratios sets the scale, and the content lands on whole pixels.
    // For 1000 × 1000 it is 1000 / 1920, giving a width of 562.5 that becomes 563; the 437 pixels
    // left over split into 218 on the left and 219 on the right.
    const Case cases[] = {
        {{1080, 1920}, {0, 0, 1080, 1920}, "exact reference size"},
        {{720, 1280}, {0, 0, 720, 1280}, "smaller 9:16"},
        {{1920, 1080}, {656, 0, 608, 1080}, "landscape: bars left and right"},
        {{1080, 2400}, {0, 240, 1080, 1920}, "tall phone: bars above and below"},
        {{1000, 1000}, {218, 0, 563, 1000}, "square"},
    };
    for (const auto& c : cases) ExpectRect(Viewport::Fit(c.drawable).Content(), c.content, c.what);
}

TEST(Viewport, MapsBothWaysWithYUpOnTheCanvas) {
    const Viewport viewport = Viewport::Fit({1920, 1080});
    // The canvas origin lands at the bottom of the content, which is the largest screen y, 1080,
    // because screen y grows downwards.
    const Vector2 bottomLeft = viewport.CanvasToScreen(Vector2{0, 0});
    EXPECT_NEAR(bottomLeft.x, 656.0f, PixelTolerance);
    EXPECT_NEAR(bottomLeft.y, 1080.0f, PixelTolerance);
    for (const Vector2 point :
         {Vector2{0, 0}, Vector2{540, 960}, Vector2{1079, 1919}, Vector2{12.5f, 1800}}) {
        const Vector2 back = viewport.ScreenToCanvas(viewport.CanvasToScreen(point));
        EXPECT_NEAR(back.x, point.x, 0.05f);
        EXPECT_NEAR(back.y, point.y, 0.05f);
    }
    // The content starts at screen x 656, so x 10 maps to a negative canvas x.
    EXPECT_FALSE(Viewport::OnCanvas(viewport.ScreenToCanvas({10, 500})));  // on the left bar
}

TEST(Viewport, HiDpiWindowUnitsAndTouchFractionsMapToTheSameCanvasPoint) {
    // A 540 × 960 window on a 2× screen has a 1080 × 1920 drawable.
    const Viewport viewport = Viewport::Fit({1080, 1920}, {540, 960});
    // Window point (135, 240) doubles to drawable pixel (270, 480), and flipping y gives 1920 -
    // 480 = 1440. The touch fraction 0.25 of each drawable side reaches the same pixel.
    const Vector2 fromMouse = viewport.WindowToCanvas({135, 240});
    const Vector2 fromTouch = viewport.NormalizedToCanvas({0.25f, 0.25f});
    EXPECT_NEAR(fromMouse.x, 270.0f, PixelTolerance);
    EXPECT_NEAR(fromMouse.y, 1440.0f, PixelTolerance);
    EXPECT_NEAR(fromTouch.x, fromMouse.x, PixelTolerance);
    EXPECT_NEAR(fromTouch.y, fromMouse.y, PixelTolerance);
}

TEST(UILayout, AnchorsPivotPositionAndSizeDeltaPlaceRectsInReferencePixels) {
    UITest::CanvasFixture ui;
    auto& panel = ui.Rect("panel", {100, 200, 800, 1000});
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;  // canvas pixels
        const char* what;
    };
    // A side's size is the anchor span times the parent's side plus sizeDelta: the inset case has
    // 800 - 40 = 760. The pivot point sits at position from the anchors: for the top right case
    // the corner (900, 1200) moves to (890, 1190), and taking off the full size gives (690, 1090).
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 800, 1000}, "stretched over the parent"},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 210, 760, 980}, "stretched with an inset"},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {690, 1090, 200, 100}, "top right, pivot top right"},
        {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {300, 60}, {350, 230, 300, 60}, "bottom centre"},
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 120}, {100, 640, 800, 120}, "a horizontal band"},
    };
    for (const auto& c : cases) {
        auto& child = ui.engine.CreateNode("child", &panel);
        auto& layout = child.AddRectTransform();
        layout.SetAnchorMin(c.anchorMin);
        layout.SetAnchorMax(c.anchorMax);
        layout.SetPivot(c.pivot);
        layout.SetAnchoredPosition(c.position);
        layout.SetSizeDelta(c.sizeDelta);
        ExpectRect(Platform::UILayout::CanvasRect(child), c.expected, c.what);
        // Removing the child before the next case leaves each one alone in the panel.
        Platform::DestroyImmediate(&child);
    }
}

TEST(UILayout, ScaledParentsScaleTheRect) {
    UITest::CanvasFixture ui;
    auto& panel = ui.Rect("panel", {0, 0, 400, 400});
    // Rect puts the pivot at the bottom left, so the panel grows from (0, 0) and the child's
    // offset of 10 doubles to 20 along with its size.
    panel.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = ui.Rect("child", {10, 10, 100, 50}, &panel);
    ExpectRect(Platform::UILayout::CanvasRect(child), {20, 20, 200, 100}, "child of a 2× parent");
}

TEST(FadeGroup, NestedGroupsMultiplyAlphaAndAndTheFlags) {
    UITest::CanvasFixture ui;
    auto& outer = ui.Rect("outer", {0, 0, 100, 100});
    auto& inner = ui.Rect("inner", {0, 0, 50, 50}, &outer);
    auto& image = inner.AddComponent<Platform::UIImage>();
    image.SetColor({1, 0, 0, 0.5f});
    auto& outerGroup = outer.AddComponent<Platform::FadeGroup>();
    auto& innerGroup = inner.AddComponent<Platform::FadeGroup>();
    outerGroup.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.4f);
    outerGroup.SetInteractable(false);
    innerGroup.SetBlocksPointer(false);

    // Each flag is switched off in only one of the groups, so both must come out false. Alpha is
    // 0.5 × 0.4 = 0.2, and the image's own 0.5 brings its drawn alpha to 0.1.
    const auto state = Platform::FadeGroup::Resolve(inner);
    EXPECT_FLOAT_EQ(state.alpha, 0.2f);
    EXPECT_FALSE(state.interactable);
    EXPECT_FALSE(state.blocksPointer);
    EXPECT_FLOAT_EQ(image.DrawColor().a, 0.1f);
    EXPECT_TRUE(Platform::FadeGroup::Resolve(outer).blocksPointer) << "a group never affects its parents";

    outerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(Platform::FadeGroup::Resolve(inner).alpha, 0.4f) << "a disabled group has no effect";
    EXPECT_TRUE(Platform::FadeGroup::Resolve(inner).interactable);
    // Alpha is clamped to 1 when set, even while the group is disabled.
    outerGroup.SetAlpha(7.0f);
    EXPECT_FLOAT_EQ(outerGroup.Alpha(), 1.0f);
}

TEST(UILayout, CanvasesDrawBySortingOrderAndChildrenOverParents) {
    UITest::CanvasFixture ui;
    auto& top = ui.engine.CreateNode("TopCanvas");
    top.AddComponent<Platform::Canvas>().SetSortingOrder(5);
    auto& topImage = ui.engine.CreateNode("topImage", &top).AddComponent<Platform::UIImage>();
    auto& parent = ui.Rect("parent", {0, 0, 10, 10});
    auto& parentImage = parent.AddComponent<Platform::UIImage>();
    auto& childImage = ui.Rect("child", {0, 0, 10, 10}, &parent).AddComponent<Platform::UIImage>();
    auto& sibling = ui.Rect("sibling", {0, 0, 10, 10});
    auto& siblingText = sibling.AddComponent<Platform::Text>();
    auto& hidden = ui.Rect("hidden", {0, 0, 10, 10});
    hidden.AddComponent<Platform::UIImage>();
    hidden.SetActive(false);
    auto& outside = ui.engine.CreateNode("NotInACanvas");
    outside.AddComponent<Platform::UIImage>();

    const auto order = Platform::UILayout::GraphicsInDrawOrder(ui.engine.GetScene());
    // topImage is created first but comes last, since its canvas has the higher sorting order. The
    // inactive node and the one outside any canvas are left out.
    const std::vector<Platform::Graphic*> expected{&parentImage, &childImage, &siblingText, &topImage};
    EXPECT_EQ(order, expected);
}

TEST(HorizontalLayout, PlacesActiveChildrenSideBySideOverTheFullHeight) {
    UITest::CanvasFixture ui;
    auto& zone = ui.Rect("zone", {40, 100, 700, 1300});
    auto& layout = zone.AddComponent<Platform::HorizontalLayout>();
    std::vector<Platform::SceneNode*> columns;
    for (int i = 0; i < 8; ++i) columns.push_back(&ui.engine.CreateNode("c" + std::to_string(i), &zone));
    columns[3]->SetActive(false);  // inactive children take no place
    layout.Apply();

    const float width = 100.0f;  // 700 reference pixels over 7 active columns
    // The first column starts at the zone's own x. Skipping c3 doesn't advance left, so c4 is
    // expected at 40 + 3 × 100 = 340, directly after c2.
    float left = 40.0f;
    for (int i = 0; i < 8; ++i) {
        if (i == 3) continue;
        ExpectRect(Platform::UILayout::CanvasRect(*columns[static_cast<std::size_t>(i)]),
                   {left, 100, width, 1300}, columns[static_cast<std::size_t>(i)]->Name().c_str());
        left += width;
    }
}

}  // namespace
