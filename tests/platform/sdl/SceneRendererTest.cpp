// The scene renderer on SDL's software renderer, checked by reading pixels back: where world sprites land
// through the camera, sorting, lights, lines, particles, the UI on top, the letterbox bars, the undo
// distortion pass, registered shaders and screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/LineRenderer.h"
#include "platform/core/render/ParticleSystem.h"
#include "platform/core/render/PostProcessing.h"
#include "platform/core/render/WorldOverlay.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/ShaderRegistry.h"

using Platform::Color;
using SdlTest::Near;
using SdlTest::PixelAt;
using SdlTest::Rgba;
using SdlTest::SdlFixture;
using SdlTest::ToRgba;

namespace {

// Sampling exactly on an edge would make a check depend on how the rasteriser rounds; three pixels
// further in or out, the expected colour is certain.
constexpr int EdgeMargin = 3;  // pixels kept away from shape edges when sampling their inside

// The two differ by 180 in both the red and the blue channel, so a pixel of one does not pass for
// the other within a small tolerance.
const Color Red = Color::FromBytes(220, 40, 40);
const Color Blue = Color::FromBytes(40, 80, 220);

// The tests reach engine, platform and camera through the protected base. GoogleTest makes a new
// object for each test, so each starts from a scene of its own.
class SceneRendererTest : public ::testing::Test, protected SdlFixture {};

// Compares within Near's tolerance and adds the place and the colour found when it fails. The
// message is evaluated only on failure, so a Frame() passed as the image runs once on a pass and
// once more on a failure. An expected Rgba{...} needs parentheses around it, or its commas would
// split it into several macro arguments.
#define EXPECT_PIXEL(image, x, y, expected)                                                 \
    EXPECT_PRED2([](Rgba a, Rgba b) { return Near(a, b); }, PixelAt(image, x, y), expected) \
        << "at (" << (x) << ", " << (y) << ") got " << SdlTest::ToString(PixelAt(image, x, y))

TEST_F(SceneRendererTest, SpritesLandWhereTheCameraSeesThemOnItsBackground) {
    Square("centre", {0, 0, 0}, 1.0f, Red);
    // Half a unit is 64 pixels at this scale, so the square ends 32 pixels from its centre; the
    // checks below sample the centre and 35 pixels to its right.
    Square("upLeft", {-1.5f, 2.0f, 0}, 0.5f, Blue);
    const auto frame = Frame();
    // The 1-unit square covers 128 × 128 pixels around the centre.
    EXPECT_PIXEL(frame, 360, 640, ToRgba(Red));
    // (299, 579) lies 3 pixels inside the upper left corner at (296, 576). The next check at x =
    // 427 lies 3 pixels beyond the right edge at 424, so together they pin down both size and
    // place.
    EXPECT_PIXEL(frame, 360 - 64 + EdgeMargin, 640 - 64 + EdgeMargin, ToRgba(Red));
    EXPECT_PIXEL(frame, 360 + 64 + EdgeMargin, 640, ToRgba(SdlFixture::Background));
    const auto [x, y] = WorldPixel(-1.5f, 2.0f);
    EXPECT_PIXEL(frame, x, y, ToRgba(Blue));
    EXPECT_PIXEL(frame, x + 32 + EdgeMargin, y, ToRgba(SdlFixture::Background));
    // The camera's background fills the frame without being counted as a sprite.
    EXPECT_EQ(platform->Renderer().LastFrame().sprites, 2);
}

// In SDL a colour mod is state of the texture, not of a single copy, so sprites on one texture are
// where one sprite's tint could leak into the other.
TEST_F(SceneRendererTest, SpritesSharingATextureKeepTheirOwnTints) {
    auto& left = Square("left", {-1, 0, 0}, 1.0f, Red);
    auto& right = Square("right", {1, 0, 0}, 1.0f, Blue);
    // The right square now shows the left one's picture and keeps its own blue, which can only
    // come from the renderer's tint.
    right.SetSprite(left.Sprite());
    const auto frame = Frame();
    const auto [lx, ly] = WorldPixel(-1, 0);
    const auto [rx, ry] = WorldPixel(1, 0);
    EXPECT_PIXEL(frame, lx, ly, ToRgba(Red));
    EXPECT_PIXEL(frame, rx, ry, ToRgba(Blue));
}

TEST_F(SceneRendererTest, HigherSortingOrderDrawsOnTopWhateverTheSceneOrder) {
    // Created first, so it lies under the second square until its sorting order is raised.
    auto& first = Square("first", {0, 0, 0}, 1.0f, Red);
    Square("second", {0, 0, 0}, 1.0f, Blue);
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Blue)) << "equal orders: scene order";
    // The scene order stays as it was: only the order value, 1 against 0, can bring the red square
    // to the top.
    first.SetSortingOrder(1);
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Red));
}

// Many sprites on one spot, the two of the highest order drawn last in scene order among their ties,
// in lists nearly sorted already and in reverse order (sorted by a different path).
TEST_F(SceneRendererTest, TiesOfTheHighestOrderDrawInSceneOrderInLongLists) {
    // How the orders of the 22 squares below the tie run through the scene: rising with the index,
    // or falling.
    struct Case {
        const char* name;
        bool reversed;
    };
    for (const Case c : {Case{"nearly sorted", false}, Case{"reversed", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<Platform::SpriteRenderer*> squares;
        // An even count puts the tied pair in the middle of the list, at 12 and 13, so a sort has
        // to move both past later entries without swapping them.
        constexpr int Count = 24;
        for (int i = 0; i < Count; ++i) {
            // Squares 12 and 13 share the highest order. 13 is the only blue one, so a sort that
            // swapped the two would leave red on top.
            const bool top = i == Count / 2 || i == Count / 2 + 1;  // the tie: the second one shows
            auto& square =
                Square("square" + std::to_string(i), {0, 0, 0}, 1.0f, i == Count / 2 + 1 ? Blue : Red);
            // The pair gets order 24, above all the others: those get i, from 0 to 23, or 23 - i
            // when reversed. In the reversed case square 0 has order 23 and square 23 has order 0.
            square.SetSortingOrder(top ? Count : (c.reversed ? Count - 1 - i : i));
            squares.push_back(&square);
        }
        EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Blue));
        // The squares go at once, not at the end of a frame, so the second case draws only its own
        // 24 and not the first case's blue one.
        for (Platform::SpriteRenderer* square : squares) Platform::DestroyImmediate(&square->Node());
    }
}

// Axis-aligned quads wait in a queue as copies while rotated ones are batched as triangles; the layers
// must still land in sorting order: copy, triangles, copy, triangles, one over the other.
TEST_F(SceneRendererTest, CopiesAndTrianglesInterleavedKeepTheirSortingOrder) {
    const Color Green = Color::FromBytes(40, 200, 60);
    const Color Yellow = Color::FromBytes(230, 210, 40);
    // Each layer is smaller than the one under it, so every one of the four keeps a visible ring
    // or corner to sample. From the centre the upright ones reach 192 and 64 pixels; the turned
    // ones reach 181 and 45 along the axes.
    auto& bottom = Square("bottom copy", {0, 0, 0}, 3.0f, Red);
    auto& turned = Square("turned", {0, 0, 0}, 2.0f, Blue);
    auto& middle = Square("middle copy", {0, 0, 0}, 1.0f, Green);
    auto& top = Square("top turned", {0, 0, 0}, 0.5f, Yellow);
    // A turn by 45° stretches a square's reach along the axes by √2, as 128 × 1.41 = 181, and
    // makes it one of the sprites drawn as triangles.
    turned.GetTransform().SetLocalEulerAngles({0, 0, 45});
    top.GetTransform().SetLocalEulerAngles({0, 0, 45});
    // The turned squares share one picture, so the second one's triangles may join the batch the copy
    // between them interrupted.
    top.SetSprite(Platform::Sprite::Create(turned.Sprite()->GetTexture(), {0, 0, 16, 16}, {0.5f, 0.5f},
                                           16.0f / 0.5f));
    // Scene order the reverse of the sorting order, so only the order decides.
    for (auto* square : {&top, &middle, &turned, &bottom}) square->Node().SetAsLastSibling();
    // Orders 0 to 3 alternate copy and triangles, so each step up the stack changes the way of
    // drawing, and whatever is waiting must be put down before the next layer.
    bottom.SetSortingOrder(0);
    turned.SetSortingOrder(1);
    middle.SetSortingOrder(2);
    top.SetSortingOrder(3);
    const auto frame = Frame();
    EXPECT_PIXEL(frame, 360, 640, ToRgba(Yellow)) << "the top triangles over the middle copy";
    // 50 pixels out is past the yellow tip at 45 and still inside the green half width of 64.
    EXPECT_PIXEL(frame, 360 + 50, 640, ToRgba(Green)) << "the middle copy over the turned square";
    // 160 pixels out is past the green edge at 64 and still inside the blue tip at 181.
    EXPECT_PIXEL(frame, 360 + 160, 640, ToRgba(Blue)) << "the turned square over the bottom copy";
    // A square turned by 45° covers the points whose two distances from the centre add up to at
    // most 181. Here they add up to 300, while 150 on each axis is inside the red half width of
    // 192.
    EXPECT_PIXEL(frame, 360 + 150, 640 - 150, ToRgba(Red)) << "the bottom copy in the turned square's corner gap";
    // The green copy lies between the two turned squares, so their triangles need at least two
    // batches. A single batch would have put both on the same side of the copy.
    EXPECT_GE(platform->Renderer().LastFrame().geometryBatches, 2);
}

TEST_F(SceneRendererTest, TintAlphaAndRotationApply) {
    // White at half alpha shows the mean of 255 and the background in each channel: (137, 139,
    // 147) over (20, 24, 40).
    auto& square = Square("square", {0, 0, 0}, 2.0f, Color(1, 1, 1, 0.5f));
    const auto half = Frame();
    const Rgba expected{(255 + 20) / 2, (255 + 24) / 2, (255 + 40) / 2};
    EXPECT_PIXEL(half, 360, 640, expected);

    // Replaces the half-transparent white as a whole, alpha included, so the turned square covers
    // the background fully.
    square.SetColor(Red);
    square.GetTransform().SetLocalEulerAngles({0, 0, 45});
    const auto rotated = Frame();
    // A 2-unit square turned by 45° reaches 1.41 units along the axes but not 1.05 along the diagonal.
    EXPECT_PIXEL(rotated, 360 + 160, 640, ToRgba(Red));
    // Unturned, the square would reach 128 pixels on each axis: this point at 95, 95 would be red
    // and the one at 160 background. The two checks together therefore prove the turn.
    EXPECT_PIXEL(rotated, 360 + 95, 640 - 95, ToRgba(SdlFixture::Background));
}

TEST_F(SceneRendererTest, GlobalLightsScaleTheWorldAndPointLightsAddAGlow) {
    Square("lit", {0, 0, 0}, 1.0f, Color::White());
    // Three units from the origin, beyond the point light's outer radius of 2, so it shows the
    // global light alone.
    Square("far", {0, -3, 0}, 1.0f, Color::White());
    auto& global = engine.CreateNode("Global").AddComponent<Platform::Light2D>();
    global.SetLightType(Platform::Light2DType::Global);
    // White at half light gives 255 × 0.5, rounded to 128.
    global.SetIntensity(0.5f);
    const auto dim = Frame();
    EXPECT_PIXEL(dim, 360, 640, (Rgba{128, 128, 128}));
    // The light scales what is drawn in the world, not the colour the camera clears with.
    EXPECT_PIXEL(dim, 20, 20, ToRgba(SdlFixture::Background));

    auto& point = engine.CreateNode("Point").AddComponent<Platform::Light2D>();
    point.SetLightType(Platform::Light2DType::Point);
    // A light in one channel only, so that adding can be told from scaling: red becomes 0.5 + 0.5
    // = 1, which is 255, while green and blue stay at 128.
    point.SetColor(Color(0.5f, 0.0f, 0.0f));
    // The light's node stays at the origin, so the centre of the first square has distance 0 and
    // gets the full colour.
    point.SetInnerRadius(1.0f);
    point.SetOuterRadius(2.0f);
    const auto warm = Frame();
    EXPECT_PIXEL(warm, 360, 640, (Rgba{255, 128, 128})) << "inside the point light's inner radius";
    const auto [x, y] = WorldPixel(0, -3);
    EXPECT_PIXEL(warm, x, y, (Rgba{128, 128, 128})) << "beyond its outer radius";
}

TEST_F(SceneRendererTest, AGlobalLightAbove1BrightensTheWorld) {
    // A grey picture drawn untinted: only the light can take it above its own colour.
    auto& grey = Square("grey", {0, 0, 0}, 1.0f, Color::White());
    // 16 pixels per unit on a 16-pixel picture keep the square 1 unit wide. The grey is in the
    // picture and the tint stays white.
    grey.SetSprite(Platform::Sprite::Create(Platform::Texture::Solid("grey", 16, 16, Color::FromBytes(100, 100, 100)),
                                            {0, 0, 16, 16}, {0.5f, 0.5f}, 16.0f));
    Square("white", {0, -2, 0}, 1.0f, Color::White());
    auto& global = engine.CreateNode("Global").AddComponent<Platform::Light2D>();
    global.SetLightType(Platform::Light2DType::Global);
    // At 1.5 the grey's 100 becomes 150, while white would become 382 and must stop at 255 instead
    // of wrapping round to a dark value.
    global.SetIntensity(1.5f);
    const auto bright = Frame();
    EXPECT_PIXEL(bright, 360, 640, (Rgba{150, 150, 150})) << "grey × 1.5";
    const auto [x, y] = WorldPixel(0, -2);
    EXPECT_PIXEL(bright, x, y, (Rgba{255, 255, 255})) << "white stays white";
}

// Lines and particles are world renderers of their own kind, each with its own count in the
// frame's statistics.
TEST_F(SceneRendererTest, LinesAndParticlesDrawInTheWorld) {
    auto& line = engine.CreateNode("line").AddComponent<Platform::LineRenderer>();
    const Platform::Vector3 points[] = {{-2, 1, 0}, {2, 1, 0}};
    line.SetPositions(points);
    // A quarter of a unit is 32 pixels, 16 on each side of the middle, so the background shows
    // again 19 pixels from it.
    line.SetWidth(0.25f);
    line.SetStartColor(Red);
    line.SetEndColor(Red);

    auto& particles = engine.CreateNode("particles").AddComponent<Platform::ParticleSystem>();
    particles.GetTransform().SetPosition({0, -2, 0});
    // Without this the system would also emit by itself, and the count of one particle below would
    // not hold.
    particles.main.playOnAwake = false;
    // At speed 0 the particle stays where it was emitted, on the system's own position, and can be
    // sampled there.
    particles.main.startSpeed = 0.0f;
    particles.main.startSize = 1.0f;
    particles.main.startColor = Blue;
    particles.Emit(1);

    const auto frame = Frame();
    const auto [lx, ly] = WorldPixel(0, 1);
    EXPECT_PIXEL(frame, lx, ly, ToRgba(Red));
    EXPECT_PIXEL(frame, lx, ly - 16 - EdgeMargin, ToRgba(SdlFixture::Background))
        << "the line is 32 pixels wide";
    const auto [px, py] = WorldPixel(0, -2);
    // The checks compare channels instead of an exact colour, since the particle's picture may
    // blend with the background. Blue leads red by 20 in the background and by 180 in the
    // particle's colour, so a lead above 60 shows the particle.
    const Rgba centre = PixelAt(frame, px, py);
    EXPECT_GT(centre.b, centre.r + 60)
        << "the particle's colour shows at its centre: " << SdlTest::ToString(centre);
    EXPECT_EQ(platform->Renderer().LastFrame().lines, 1);
    EXPECT_EQ(platform->Renderer().LastFrame().particles, 1);
}

TEST_F(SceneRendererTest, NothingIsDrawnOnTheBarsAroundTheCanvas) {
    // A second fixture beside the test's own, because the output size is set when a fixture is
    // made.
    SdlFixture wide(1280, 720);  // a landscape output: the 9:16 canvas is 405 pixels wide, centred
    // World and UI both reach far past the canvas, so either would spill onto the bars if it were
    // not clipped.
    wide.Square("huge", {0, 0, 0}, 40.0f, Red);
    auto& canvas = wide.engine.CreateNode("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    auto& panel = wide.engine.CreateNode("panel", &canvas);
    panel.AddRectTransform().SetSizeDelta({5000, 5000});  // far larger than the canvas
    panel.AddComponent<Platform::UIImage>().SetColor(Blue);
    const auto frame = wide.Frame();
    // The canvas's place in the output is asked from the viewport, so the samples follow its
    // rounding.
    const auto content = wide.platform->GetDisplay().GetViewport().Content();
    const int left = static_cast<int>(content.x);
    const int right = static_cast<int>(content.XMax());
    // One row in 37 is enough to cover the full height. In each, the outermost and innermost
    // column of both bars must be black, not the camera's background; right is the first column
    // past the canvas.
    for (int y = 0; y < frame.height; y += 37) {
        for (const int x : {0, left - 1, right, frame.width - 1}) EXPECT_PIXEL(frame, x, y, (Rgba{0, 0, 0}));
        EXPECT_PIXEL(frame, left + 1, y, ToRgba(Blue));
    }
}

TEST_F(SceneRendererTest, TheUIDrawsOverTheWorldWithFadeGroupsAndRoundedCorners) {
    // Four units are 512 pixels, wider than the 400-pixel panel, so red lies behind the panel's
    // corners and shows where they are cut off.
    Square("world", {0, 0, 0}, 4.0f, Red);
    // The world's last draw a rotated sprite (triangles, batched): it still goes under the UI.
    auto& turned = Square("turned", {0, 0, 0}, 1.0f, Red);
    turned.GetTransform().SetLocalEulerAngles({0, 0, 45});
    turned.SetSortingOrder(1);
    auto& canvasNode = engine.CreateNode("Canvas");
    canvasNode.AddComponent<Platform::Canvas>();
    auto& panel = engine.CreateNode("panel", &canvasNode);
    auto& rect = panel.AddRectTransform();
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({600, 600});  // centred on the canvas: 400 × 400 pixels at 720 × 1280
    auto& image = panel.AddComponent<Platform::UIImage>();
    image.SetColor(Blue);
    // 150 reference pixels are 100 on screen. The corner's arc is centred at (260, 540), and the
    // sample at (163, 443) lies about 137 pixels from it, so it is outside the arc though inside
    // the rect.
    image.SetCornerRadius(150);
    auto& group = panel.AddComponent<Platform::FadeGroup>();

    const auto frame = Frame();
    EXPECT_PIXEL(frame, 360, 640, ToRgba(Blue));
    EXPECT_PIXEL(frame, 160 + EdgeMargin, 440 + EdgeMargin, ToRgba(Red)) << "outside the rounded corner";
    // The straight part of the left edge runs from y = 540 to 740, between the two rounded
    // corners.
    EXPECT_PIXEL(frame, 160 + EdgeMargin, 640, ToRgba(Blue)) << "on the straight edge";

    // The group sits on the same node as the image and hides that too, not just the nodes below
    // it.
    group.SetAlpha(0.0f);
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Red)) << "a transparent fade group hides its subtree";
}

TEST_F(SceneRendererTest, ACanvasBehindTheWorldDrawsUnderItAndAMaterialTintsItsGraphics) {
    Square("world", {0, 0, 0}, 1.0f, Red);  // 128 × 128 pixels around the centre
    auto& canvasNode = engine.CreateNode("Backgrounds");
    // This mark alone turns the order round: the canvas is drawn after the camera's clear and
    // before the world sprites.
    canvasNode.AddComponent<Platform::Canvas>().SetDrawsBehindWorld(true);
    auto& panel = engine.CreateNode("panel", &canvasNode);
    auto& rect = panel.AddRectTransform();
    rect.SetSizeDelta({600, 600});  // 400 × 400 pixels around the centre
    rect.SetAnchoredPosition({0, 0});
    auto& image = panel.AddComponent<Platform::UIImage>();
    auto material = Platform::Material::Create();
    material->SetColor(Blue);
    // The image keeps its default colour, so the blue in the frame can only have come through the
    // material.
    image.SetSharedMaterial(material);  // white image × blue material

    // Straight comes first because the pass stays enabled once it has been registered. Its
    // magnitude is left as registered, and the same pixels are expected as without it.
    for (bool undoPass : {false, true}) {
        SCOPED_TRACE(undoPass ? "through the undo pass" : "straight");
        if (undoPass) {
            auto& pass = Platform::PostProcessing::Register("Undo", Platform::Sdl::ShaderRegistry::ScreenUndoFX);
            pass.enabled = true;
        }
        const auto frame = Frame();
        EXPECT_PIXEL(frame, 360, 640, ToRgba(Red)) << "the world over the background";
        // 150 pixels from the centre is past the square's 64 and inside the panel's 200; 250, in
        // the next check, is past both.
        EXPECT_PIXEL(frame, 360 - 150, 640, ToRgba(Blue)) << "the background beside the world";
        EXPECT_PIXEL(frame, 360 - 250, 640, ToRgba(SdlFixture::Background)) << "the camera's colour around it";
    }
}

// A centred UI panel of the given reference size and colour under the canvas node.
Platform::SceneNode& Panel(Platform::EngineHarness& engine, Platform::SceneNode& canvasNode, const char* name,
                           Platform::Vector2 size, Color color) {
    // Siblings draw in scene order, so the order in which panels are made is also the order in
    // which they stack.
    auto& panel = engine.CreateNode(name, &canvasNode);
    auto& rect = panel.AddRectTransform();
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta(size);
    panel.AddComponent<Platform::UIImage>().SetColor(color);
    return panel;
}

TEST_F(SceneRendererTest, OverUISpritesDrawAtTheWorldOverlayBetweenTheGraphicsBeforeAndAfterIt) {
    auto& lifted = Square("lifted", {0, 0, 0}, 2.0f, Red);  // 256 × 256 pixels around the centre
    // The mark takes the sprite out of the world's drawing and moves it to the place of the
    // overlay, as long as an overlay is drawn.
    lifted.SetOverUI(true);
    auto& canvasNode = engine.CreateNode("Canvas");
    canvasNode.AddComponent<Platform::Canvas>();
    Panel(engine, canvasNode, "header", {900, 900}, Blue);  // 600 × 600 pixels around the centre
    // Created between header and popup: its place among the siblings decides what the lifted
    // sprite covers. It is given no size, since it only marks a point in the drawing order.
    auto& overlay = engine.CreateNode("overlay", &canvasNode);
    overlay.AddRectTransform();
    overlay.AddComponent<Platform::WorldOverlay>();
    auto& popup = Panel(engine, canvasNode, "popup", {150, 150}, Color::White());  // 100 × 100 pixels

    // With a pass on, the world is drawn in a different way before the UI, and the lifted sprite
    // must still end up between the two panels. The pass stays enabled for the checks after the
    // loop.
    for (bool throughThePass : {false, true}) {
        SCOPED_TRACE(throughThePass ? "with a pass on" : "straight");
        if (throughThePass)
            Platform::PostProcessing::Register("Undo", Platform::Sdl::ShaderRegistry::ScreenUndoFX).enabled = true;
        const auto frame = Frame();
        // 100 pixels from the centre is past the popup's 50 and inside the sprite's 128. 200, in
        // the last check, is past the sprite and inside the header's 300.
        EXPECT_PIXEL(frame, 360 + 100, 640, ToRgba(Red)) << "over the graphic drawn before the overlay";
        EXPECT_PIXEL(frame, 360, 640, (Rgba{255, 255, 255})) << "under the graphic drawn after it";
        EXPECT_PIXEL(frame, 360 + 200, 640, ToRgba(Blue)) << "the header around the sprite";
    }
    popup.SetActive(false);
    overlay.SetActive(false);  // no overlay drawn (its view hidden): the sprite is in the world again
    EXPECT_PIXEL(Frame(), 360 + 100, 640, ToRgba(Blue));
    // With the overlay back, only the sprite's own mark is missing, so this case tests the mark
    // and the one before it the overlay.
    overlay.SetActive(true);
    lifted.SetOverUI(false);
    EXPECT_PIXEL(Frame(), 360 + 100, 640, ToRgba(Blue)) << "unmarked sprites stay under the UI";
}

// The bounds of the bright (text) pixels of a frame; right < 0 when there are none.
struct Ink {
    int left, right, top, bottom;
};
// Reads the red channel alone, so it suits white text on the fixture's dark background, whose red
// is 20. Antialiased edge pixels below half brightness are not counted.
Ink InkBounds(const Platform::Image& frame) {
    // Starting from an inside-out box, the first bright pixel sets all four sides. A frame without
    // one leaves right and bottom at -1.
    Ink ink{frame.width, -1, frame.height, -1};
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (PixelAt(frame, x, y).r < 128) continue;
            ink = {std::min(ink.left, x), std::max(ink.right, x), std::min(ink.top, y),
                   std::max(ink.bottom, y)};
        }
    }
    return ink;
}

// A text on a fresh canvas, in a rect of the given reference size centred on it.
Platform::Text& CentredText(Platform::EngineHarness& engine, Platform::Vector2 size,
                            const std::string& string, int fontSize, Platform::TextAnchor alignment) {
    // Each call makes a canvas of its own, so a second call in one test would add a text over the
    // first instead of replacing it.
    auto& canvasNode = engine.CreateNode("Canvas");
    canvasNode.AddComponent<Platform::Canvas>();
    auto& label = engine.CreateNode("label", &canvasNode);
    auto& rect = label.AddRectTransform();
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta(size);
    auto& text = label.AddComponent<Platform::Text>();
    text.SetText(string);
    text.SetFontSize(fontSize);
    // InkBounds finds text by its brightness, so the tests that measure need it white.
    text.SetColor(Color::White());
    text.SetAlignment(alignment);
    return text;
}

TEST_F(SceneRendererTest, TextsDrawInsideTheirRectByAlignment) {
    // 600 × 200 pixels centred: x 60..660, y 540..740.
    CentredText(engine, {900, 300}, "Stackrise — déjà vu", 90, Platform::TextAnchor::MiddleLeft);
    // The string holds characters outside ASCII, which take several bytes in UTF-8; the bounds
    // then cover accents above the letters as well.
    const Ink ink = InkBounds(Frame());
    ASSERT_GE(ink.right, 0) << "the text drew something";
    EXPECT_GE(ink.left, 60);
    // The first glyph may start a little right of the rect's edge because of its own side bearing.
    EXPECT_LE(ink.left, 60 + 10) << "left aligned";
    EXPECT_LE(ink.right, 660);
    EXPECT_GE(ink.top, 540);
    EXPECT_LE(ink.bottom, 740);
    // The ink's middle is not exactly the line's middle, as accents and descenders reach out by
    // different amounts, hence the tolerance of 20.
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 640, 20) << "vertically centred";
}

TEST_F(SceneRendererTest, WrappedTextsBreakIntoLinesWithinTheirWidth) {
    // 300 × 600 pixels centred: x 210..510; glyphs 40 pixels tall.
    auto& text = CentredText(engine, {450, 900}, "hold a column slide across and let go to stack it", 60,
                             Platform::TextAnchor::UpperCenter);
    const Ink wrapped = InkBounds(Frame());
    EXPECT_GE(wrapped.left, 210);
    EXPECT_LE(wrapped.right, 510);
    // A line of 40-pixel glyphs cannot reach 120 pixels, so the text must have broken, and it did
    // so without being told: wrapping is on by default.
    EXPECT_GT(wrapped.bottom - wrapped.top, 3 * 40) << "several lines";

    text.SetWrap(false);
    // Both have to be off: without wrapping alone, best fit would shrink the line until it fitted
    // the 300-pixel rect.
    text.SetBestFit(false);
    const Ink single = InkBounds(Frame());
    EXPECT_LT(single.bottom - single.top, 2 * 40) << "one line";
    EXPECT_GT(single.right - single.left, 300) << "running past the rect";
}

TEST_F(SceneRendererTest, LongLabelsShrinkToFitTheirRect) {
    // One rect and wrap setting, and whether the label should end up on one line in it.
    struct Case {
        const char* what;
        Platform::Vector2 size;  // reference pixels (two thirds of them on screen)
        bool wrap;
        bool oneLine;
    };
    const Case cases[] = {
        {"a button label, too low for two lines, never wraps", {450, 90}, true, true},
        {"a label without wrapping", {450, 300}, false, true},
        {"a paragraph wraps and shrinks until the block fits", {450, 240}, true, false},
    };
    // One text object serves all the cases, so each also checks that the fit is worked out again
    // when the rect or the wrapping changes.
    auto& text = CentredText(engine, {450, 90}, "Nochmal spielen, bis die Zeit um ist und alle Reihen weg sind",
                             60, Platform::TextAnchor::MiddleCenter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text.Node().AddRectTransform().SetSizeDelta(c.size);
        text.SetWrap(c.wrap);
        const Ink ink = InkBounds(Frame());
        ASSERT_GE(ink.right, 0) << "the text drew something";
        // The rect is two thirds of its reference size on screen, and half of that is a third: 450
        // / 3 = 150 puts the left edge at 210, and 90 / 3 = 30 puts the top at 610. The right and
        // bottom limits mirror these.
        const int left = 360 - static_cast<int>(c.size.x / 3), top = 640 - static_cast<int>(c.size.y / 3);
        EXPECT_GE(ink.left, left);
        EXPECT_LE(ink.right, 720 - left);
        EXPECT_GE(ink.top, top);
        EXPECT_LE(ink.bottom, 1280 - top);
        // At full size the glyphs are 40 pixels tall. Ink lower than that shows a single line that
        // has been shrunk, while the paragraph must stay taller than 40 pixels even after
        // shrinking.
        if (c.oneLine) EXPECT_LT(ink.bottom - ink.top, 40) << "one line, smaller than the 40-pixel glyphs";
        else EXPECT_GT(ink.bottom - ink.top, 2 * 20) << "several lines";
    }
}

TEST_F(SceneRendererTest, ARecordedFrameReplayedWithPlainSdlDrawsTheSamePixels) {
    Square("square", {0, 0, 0}, 1.0f, Red).GetTransform().SetLocalEulerAngles({0, 0, 30});  // geometry
    Square("flat", {1, 1, 0}, 0.5f, Color(0.2f, 0.4f, 0.9f, 0.5f));                       // a blended copy
    auto& canvasNode = engine.CreateNode("Canvas");
    canvasNode.AddComponent<Platform::Canvas>();
    auto& panel = Panel(engine, canvasNode, "panel", {300, 300}, Blue);
    panel.GetComponent<Platform::UIImage>()->SetCornerRadius(60);  // discs and fills
    CentredText(engine, {600, 120}, "Replay", 60, Platform::TextAnchor::MiddleCenter);
    // Drawn once before recording, so that uploads and text pictures already exist and the
    // recorded frame consists of drawing.
    Frame();  // textures and texts made

    Platform::Sdl::DrawRecording::Start();
    const auto drawn = Frame();
    const auto calls = Platform::Sdl::DrawRecording::Stop();
    ASSERT_GT(calls.size(), 5u);
    SDL_Renderer* sdl = platform->Renderer().Sdl();
    // Magenta appears nowhere in the scene. Filling the target with it makes sure that the pixels
    // compared below come from the replay and are not left over from the frame.
    SDL_SetRenderDrawColor(sdl, 255, 0, 255, 255);
    SDL_RenderClear(sdl);
    // A clip left from the frame could limit the replay, so the replay starts without one.
    SDL_RenderSetClipRect(sdl, nullptr);
    Platform::Sdl::DrawRecording::Replay(sdl, calls);
    // Compared byte for byte, without Near's tolerance: the same SDL calls on the same renderer
    // must give identical pixels.
    EXPECT_EQ(platform->GetDisplay().ReadPixels().pixels, drawn.pixels);
    EXPECT_FALSE(Platform::Sdl::DrawRecording::Recording());
}

TEST_F(SceneRendererTest, ATextDrawnAgainFollowsEveryChangeOfItsStringSizeAndRect) {
    auto& text = CentredText(engine, {900, 200}, "ii", 60, Platform::TextAnchor::MiddleCenter);
    const Ink narrow = InkBounds(Frame());
    // The second frame may reuse what the first one made of the text; its right edge must not
    // move.
    EXPECT_EQ(InkBounds(Frame()).right, narrow.right) << "unchanged: the same picture";
    // Each change from here on touches one property, so a picture remembered from the frame before
    // would show up as unchanged bounds.
    text.SetText("WWWW");
    const Ink wide = InkBounds(Frame());
    EXPECT_GT(wide.right - wide.left, narrow.right - narrow.left + 40);
    text.SetFontSize(30);
    const Ink small = InkBounds(Frame());
    EXPECT_LT(small.bottom - small.top, wide.bottom - wide.top);
    text.Node().GetRectTransform()->SetAnchoredPosition({0, 300});  // 200 pixels higher at 720 x 1280
    const Ink moved = InkBounds(Frame());
    // 300 reference pixels are 200 on screen. Canvas y points up and image y down, so a higher
    // text has a smaller top.
    EXPECT_NEAR(moved.top, small.top - 200, 2);
}

TEST_F(SceneRendererTest, TheUndoPassDistortsTheWorldOnlyWhileEnabled) {
    // Seven narrow bars, alternately blue and red with gaps between them, give many edges: moving
    // pixels inside one flat area would not show.
    for (int i = 0; i < 7; ++i)
        Square("bar" + std::to_string(i), {-1.5f + 0.5f * i, 0, 0}, 0.25f, i % 2 ? Red : Blue);
    auto& canvasNode = engine.CreateNode("Canvas");
    canvasNode.AddComponent<Platform::Canvas>();
    auto& corner = engine.CreateNode("corner", &canvasNode);
    auto& rect = corner.AddRectTransform();
    // Anchors and pivot at (0, 0) tie the square to the canvas's lower left corner. It covers 100
    // × 100 pixels there, and the sample at (50, 1230) is its middle.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({150, 150});
    corner.AddComponent<Platform::UIImage>().SetColor(Color::White());

    const auto plain = Frame();
    auto& pass = Platform::PostProcessing::Register("Undo", Platform::Sdl::ShaderRegistry::ScreenUndoFX);
    // Parameters are set on the material that the registered pass owns, before the pass is enabled
    // for the next frame.
    pass.material->SetFloat("_Magnitude", 1.0f);
    pass.enabled = true;
    const auto distorted = Frame();
    EXPECT_EQ(platform->Renderer().LastFrame().passes, 1);
    int changed = 0;
    // Steps over the 4 bytes of a pixel and compares red only, which is enough: it is 220, 40 and
    // 20 in the bars and the background.
    for (std::size_t i = 0; i < plain.pixels.size(); i += 4)
        changed += plain.pixels[i] != distorted.pixels[i];
    EXPECT_GT(changed, 500) << "the distortion moves the world's pixels";
    EXPECT_PIXEL(distorted, 50, 1230, (Rgba{255, 255, 255})) << "the UI is drawn after the pass, undistorted";

    pass.enabled = false;
    // Exact equality shows that the pass leaves nothing behind once it is off.
    EXPECT_EQ(Frame().pixels, plain.pixels);
}

// Registers a sprite shader that draws its quad in one flat colour.
void RegisterFlatShader(const char* name, SDL_Color color) {
    Platform::Sdl::ShaderRegistry::RegisterSpriteShader(name, [color](const Platform::Sdl::SpriteDraw& draw) {
        SDL_Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            // The draw is const, so its corners are copied. Position and texture coordinates stay,
            // and only the vertex colour is replaced, which drops the sprite's own tint.
            quad[i] = draw.quad[i];
            quad[i].color = color;
        }
        draw.renderer.DrawQuad(draw.texture, quad, SDL_BLENDMODE_BLEND);
    });
}

TEST_F(SceneRendererTest, MaterialsPickRegisteredShadersByName) {
    RegisterFlatShader("Test/Green", SDL_Color{0, 255, 0, 255});
    // Given a red tint on purpose: green in the frame shows that the routine drew it and not the
    // default.
    auto& green = Square("green", {0, 0, 0}, 1.0f, Red);
    green.SetSharedMaterial(Platform::Material::Create("Test/Green"));
    auto& unknown = Square("unknown", {0, 2, 0}, 1.0f, Red);
    // No routine has this name. The sprite must still be drawn, with a warning in the log that
    // names the shader asked for and the one used.
    unknown.SetSharedMaterial(Platform::Material::Create("Test/Missing"));
    const auto frame = Frame();
    EXPECT_PIXEL(frame, 360, 640, (Rgba{0, 255, 0}));
    const auto [x, y] = WorldPixel(0, 2);
    EXPECT_PIXEL(frame, x, y, ToRgba(Red)) << "an unknown shader draws as the default";
    EXPECT_TRUE(Platform::Log::Contains(
        Platform::LogLevel::Warning, "RENDER: unknown shader 'Test/Missing' -> drawn with Sprites/Default"));
}

// The renderer draws plain sprites itself while the default routine is the built-in one: a routine
// registered over it must take every sprite without a material, and the built-in one back gives the
// sprites their own colour again.
TEST_F(SceneRendererTest, ARoutineRegisteredOverTheDefaultDrawsThePlainSprites) {
    using Platform::Sdl::ShaderRegistry;
    Square("plain", {0, 0, 0}, 1.0f, Red);
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Red));
    // Registering under a name already taken replaces its routine from the next frame on, also for
    // sprites drawn in earlier frames.
    RegisterFlatShader(ShaderRegistry::DefaultSprite, SDL_Color{0, 255, 0, 255});
    EXPECT_PIXEL(Frame(), 360, 640, (Rgba{0, 255, 0}));
    // The registry is reached by static calls and not through the fixture, so the built-in routine
    // is put back here. The line is reached even if a check above fails, since EXPECT does not end
    // the test.
    ShaderRegistry::RegisterSpriteShader(ShaderRegistry::DefaultSprite, Platform::Sdl::DrawDefaultSprite);
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Red));
}

// Upright sprites drawn by the built-in default are queued straight from three corners; through a
// routine that hands their quad to DrawQuad (the general way) they must put down the same pixels:
// flips, scales, fractional positions, tints, a part of the picture, a sprite half out of view.
TEST_F(SceneRendererTest, UprightSpritesDrawTheSamePixelsAsThroughTheirQuad) {
    // Passes the quad on unchanged, with its tint and flips already in the corners, so the way of
    // drawing is the only difference.
    Platform::Sdl::ShaderRegistry::RegisterSpriteShader("Test/ThroughQuad", [](const Platform::Sdl::SpriteDraw& draw) {
        draw.renderer.DrawQuad(draw.texture, draw.quad, SDL_BLENDMODE_BLEND);
    });
    Platform::Image image;
    image.width = 16;
    image.height = 16;
    for (int i = 0; i < 16 * 16; ++i) {
        // Row by row, 16 pixels each: i = 37 is x = 5, y = 2 and gets (80, 32, 215, 118). Every
        // pixel has its own colour, so a flip or a shift by one pixel shows, and column 0 is fully
        // transparent.
        const auto x = static_cast<std::uint8_t>(i % 16), y = static_cast<std::uint8_t>(i / 16);
        image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16),
                                                 static_cast<std::uint8_t>(255 - x * 8),
                                                 static_cast<std::uint8_t>(x == 0 ? 0 : 100 + y * 9)});
    }
    const auto picture = Platform::Texture::Create("pattern", image);
    // One sprite to draw: where, how wide in world units, which part of the picture in pixels, how
    // flipped and in what tint.
    struct Shown {
        Platform::Vector3 at;
        float size;
        Platform::Rect part;
        bool flipX, flipY;
        Color tint;
    };
    // Positions off the pixel grid bring out differences in rounding. The sprite at x = -2.8
    // reaches from -3.3 to -2.3, across the view's left edge at about -2.81.
    const Shown shown[] = {{{-2.3f, 3.1f, 0}, 1.3f, {0, 0, 16, 16}, false, false, Color::White()},
                           {{1.7f, 2.45f, 0}, 0.9f, {0, 0, 16, 16}, true, false, Color::White()},
                           {{-1.15f, 0.3f, 0}, 1.7f, {0, 0, 16, 16}, false, true, Color(0.9f, 0.5f, 0.3f, 0.6f)},
                           {{1.9f, -0.7f, 0}, 2.2f, {4, 2, 8, 10}, true, true, Color::White()},
                           {{-2.8f, -3.3f, 0}, 1.0f, {3, 3, 9, 9}, false, false, Color(1, 1, 1, 0.4f)},
                           {{3.6f, -4.6f, 0}, 1.6f, {0, 0, 16, 16}, false, false, Color::White()}};
    std::vector<Platform::SpriteRenderer*> sprites;
    for (const Shown& one : shown) {
        auto& sprite = Square("sprite", one.at, one.size, one.tint);
        // Pixels per unit come from the part's width, so the part is as wide as asked and its
        // height follows: 8 × 10 pixels at size 2.2 give 2.2 × 2.75 units.
        sprite.SetSprite(Platform::Sprite::Create(picture, one.part, {0.5f, 0.5f}, one.part.width / one.size));
        sprite.SetFlipX(one.flipX);
        sprite.SetFlipY(one.flipY);
        sprites.push_back(&sprite);
    }
    // Each frame from scratch, so both draw their copies directly (no bake made in between).
    platform->Renderer().ReleaseDeviceTextures();
    const auto quick = Frame();
    const auto material = Platform::Material::Create("Test/ThroughQuad");
    // Only the material changes between the two frames; places, flips and tints stay as they were.
    for (Platform::SpriteRenderer* sprite : sprites) sprite->SetSharedMaterial(material);
    platform->Renderer().ReleaseDeviceTextures();
    const auto general = Frame();
    // Exact equality, since even one step of rounding would make a sprite change its look when it
    // changes its material.
    EXPECT_EQ(quick.pixels, general.pixels);
}

// What the renderer remembers of a material between frames (its colour, shader routine, additive
// blending, main texture) must follow every edit of it, and a copy of it is a material of its own.
TEST_F(SceneRendererTest, AMaterialEditedAfterAFrameDrawsEditedInTheNext) {
    RegisterFlatShader("Test/Yellow", SDL_Color{255, 255, 0, 255});
    // A white sprite, so the pixel shows the material's colour alone.
    auto& square = Square("square", {0, 0, 0}, 1.0f, Color::White());
    auto material = Platform::Material::Create();
    material->SetColor(Red);
    square.SetSharedMaterial(material);
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Red));

    // One edit and the pixel it must lead to in the very next frame.
    struct Step {
        const char* edit;
        std::function<void()> apply;
        Rgba expected;
    };
    // Additive drawing sums the colours and stops at 255: (20, 24, 40) plus (220, 40, 40) gives
    // (240, 64, 80), which neither plain red nor the background could pass for.
    const Rgba background = ToRgba(SdlFixture::Background);
    const Rgba redOverBackground{std::min(background.r + ToRgba(Red).r, 255),
                                 std::min(background.g + ToRgba(Red).g, 255),
                                 std::min(background.b + ToRgba(Red).b, 255)};
    // The steps build on each other and must run in this order: each edit starts from what the one
    // before left in the material or on the sprite.
    const std::vector<Step> steps = {
        {"colour", [&] { material->SetColor(Blue); }, ToRgba(Blue)},
        {"shader", [&] { material->SetShaderName("Test/Yellow"); }, Rgba{255, 255, 0}},
        {"additive", [&] {
             // The material still has the blue and the yellow shader of the steps before, so both
             // shader and colour are set.
             material->SetShaderName(Platform::Sdl::ShaderRegistry::AdditiveSprite);
             material->SetColor(Red);
         }, redOverBackground},
        {"a copy of it, changed", [&] {
             // From here on the sprite draws the copy, while the original keeps its additive red
             // for the last step.
             auto copy = material->Clone();
             copy->SetShaderName(std::string(Platform::Material::DefaultShader));
             copy->SetColor(Blue);
             square.SetSharedMaterial(copy);
         }, ToRgba(Blue)},
        {"assigned over", [&] {
             // Two more edits give the original as many revisions as the copy drawn last; assigned into
             // the copy's object, it must not pass for the state drawn before.
             material->SetColor(Red);
             // Setting the same colour again still counts as an edit, which is what raises the
             // revision to the copy's number.
             material->SetColor(Red);
             // Equal numbers are the condition this step tests, so it ends here if they differ. In
             // a lambda, ASSERT returns from the lambda only, and the pixel check after it still
             // runs.
             ASSERT_EQ(material->Revision(), square.SharedMaterial()->Revision());
             *square.SharedMaterial() = *material;  // the additive red, in the same object
         }, redOverBackground},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.edit);
        step.apply();
        EXPECT_PIXEL(Frame(), 360, 640, step.expected);
    }
}

// The camera the world is seen through is found on the scene walk each frame: the first active camera
// tagged MainCamera, else the first active one.
TEST_F(SceneRendererTest, TheWorldIsSeenThroughTheActiveTaggedCameraElseTheFirstActiveOne) {
    Square("left", {-2, 0, 0}, 1.0f, Red);
    Square("right", {2, 0, 0}, 1.0f, Blue);
    auto& otherNode = engine.CreateNode("Other camera");
    auto& other = otherNode.AddComponent<Platform::Camera>();
    // The same size and background as the tagged camera shows, so the two views differ only in
    // what lies at the centre.
    other.SetOrthographicSize(5.0f);
    other.SetBackgroundColor(SdlFixture::Background);
    otherNode.GetTransform().SetPosition({-2, 0, 0});  // the left square at the centre
    // With the untagged camera first in the scene, choosing by scene order alone would pick it and
    // show red at the centre.
    camera->Node().SetAsLastSibling();  // the tagged camera after the other one in scene order

    // From the origin the centre falls between the squares, which start 1.5 units to either side.
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(SdlFixture::Background)) << "the tagged camera, at the origin";
    camera->GetTransform().SetPosition({2, 0, 0});
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Blue)) << "the tagged camera, moved";
    // This switches off the component with its node still active; further down the other camera
    // goes by its node.
    camera->SetEnabled(false);
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Red)) << "the untagged camera while the tagged one is off";
    camera->SetEnabled(true);
    otherNode.SetActive(false);
    EXPECT_PIXEL(Frame(), 360, 640, ToRgba(Blue)) << "the tagged camera again";
}

TEST_F(SceneRendererTest, AScreenshotIsAPngOfTheFrame) {
    Square("centre", {0, 0, 0}, 1.0f, Red);
    const auto path = std::filesystem::path(STACKRISE_BINARY_DIR) / "tests" / "sdl-screenshot-test.png";
    // A file left by an earlier run would let the existence check pass without a new screenshot.
    // Removing a file that is not there is no error.
    std::filesystem::remove(path);
    platform->RequestScreenshot(path);
    // The request alone is not relied on to write anything; the file is expected once a frame has
    // run.
    engine.RunFrames(1);
    ASSERT_TRUE(std::filesystem::exists(path));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader chooses the pixel format by the file. RGBA32 fixes the byte order to red, green,
    // blue, alpha on any machine, so the bytes can be read by index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a new surface, so the loaded one can go at once, before a check can end
    // the test.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 720);
    EXPECT_EQ(rgba->h, 1280);
    // Rows are pitch bytes apart, which may be more than width × 4, so the step down uses the
    // pitch: 640 rows, then 360 × 4 = 1440 bytes along.
    const auto* pixel = static_cast<const std::uint8_t*>(rgba->pixels) + 640 * rgba->pitch + 360 * 4;
    EXPECT_PRED2([](Rgba a, Rgba b) { return Near(a, b); }, (Rgba{pixel[0], pixel[1], pixel[2]}),
                 ToRgba(Red));
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
}

}  // namespace
