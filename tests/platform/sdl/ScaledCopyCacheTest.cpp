// Baked copies (ScaledCopyCache): a picture drawn the same way frame after frame is drawn 1:1 from a copy
// baked at its size and colour, with the pixels the direct copy put down; whatever changes what a copy
// shows (its pixels, tint, light, fade, text, size) draws the change in the next frame; unused copies are
// released and the budget is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/Material.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/ScaledCopyCache.h"
#include "platform/sdl/ShaderRegistry.h"
#include "platform/sdl/TextureEviction.h"

using Platform::Color;
using SdlTest::PixelAt;
using SdlTest::SdlFixture;

namespace {

constexpr int BlendRounding = 3;  // channel steps: SDL's blend loops round a little differently

// A 16 × 16 picture that shows any change of sampling: a colour gradient with an alpha ramp and a
// transparent border.
std::shared_ptr<Platform::Texture> Gradient(const std::string& name, bool opaque) {
    Platform::Image image;
    image.width = 16;
    image.height = 16;
    image.pixels.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* pixel = &image.pixels[static_cast<std::size_t>((y * 16 + x) * 4)];
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            pixel[0] = static_cast<std::uint8_t>(x * 16);
            pixel[1] = static_cast<std::uint8_t>(y * 16);
            pixel[2] = static_cast<std::uint8_t>(255 - x * 8);
            pixel[3] = opaque ? 255 : border ? 0 : static_cast<std::uint8_t>(80 + x * 10);
        }
    }
    return Platform::Texture::Create(name, image);
}

// The largest channel difference between two frames, and where.
struct Difference {
    int most = 0;
    int x = -1;
    int y = -1;
};

Difference Compare(const Platform::Image& a, const Platform::Image& b) {
    Difference difference;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const SdlTest::Rgba p = PixelAt(a, x, y);
            const SdlTest::Rgba q = PixelAt(b, x, y);
            const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (most > difference.most) difference = {most, x, y};
        }
    }
    return difference;
}

std::string Where(const Difference& difference) {
    return "differs by " + std::to_string(difference.most) + " at (" + std::to_string(difference.x) + ", " +
           std::to_string(difference.y) + ")";
}

class ScaledCopyCacheTest : public ::testing::Test, protected SdlFixture {
protected:
    // A world sprite showing the picture at a world size (not the picture's 16 pixels: scaled).
    Platform::SpriteRenderer& Picture(const std::string& name, Platform::Vector3 position, float size,
                                      bool opaque) {
        auto& sprite = Square(name, position, size, Color::White());
        sprite.SetSprite(Platform::Sprite::Create(Gradient(name, opaque), {0, 0, 16, 16}, {0.5f, 0.5f}, 16.0f / size));
        return sprite;
    }

    Platform::SceneNode& CanvasNode() {
        if (_canvas == nullptr) {
            _canvas = &engine.CreateNode("Canvas");
            _canvas->AddComponent<Platform::Canvas>();
        }
        return *_canvas;
    }

    // A UI node of a reference size at a canvas position (from the centre).
    Platform::SceneNode& UINode(const std::string& name, Platform::Vector2 at, Platform::Vector2 size) {
        auto& node = engine.CreateNode(name, &CanvasNode());
        auto& rect = node.AddRectTransform();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return node;
    }

    Platform::Sdl::ScaledCopyCache& Copies() { return platform->Renderer().Copies(); }

    // The frame drawn from scratch: every uploaded texture and baked copy dropped first, so every copy is
    // made directly, as SDL draws it.
    Platform::Image FreshFrame() {
        platform->Renderer().ReleaseDeviceTextures();
        return Frame();
    }

private:
    Platform::SceneNode* _canvas = nullptr;
};

TEST_F(ScaledCopyCacheTest, BakedCopiesDrawThePixelsOfTheDirectCopies) {
    Picture("blended", {-1.5f, 3, 0}, 1.3f, false);
    Picture("opaque", {1.5f, 3, 0}, 1.7f, true);
    Picture("tinted", {-1.5f, 1, 0}, 1.1f, false).SetColor(Color(0.9f, 0.5f, 0.3f, 0.6f));
    auto& additive = Picture("additive", {1.5f, 1, 0}, 1.2f, false);
    additive.SetSharedMaterial(Platform::Material::Create(Platform::Sdl::ShaderRegistry::AdditiveSprite));
    additive.SetColor(Color(1.0f, 0.8f, 0.6f, 0.9f));
    Picture("flipped", {-1.5f, -1, 0}, 1.4f, false).SetFlipX(true);
    Picture("small", {1.5f, -1, 0}, 0.07f, false);  // 8 × 8 pixels from 16: below the size worth a bake
    Picture("faded", {0, -3, 0}, 1.5f, true).SetColor(Color(1.0f, 0.9f, 0.8f, 0.45f));  // an opaque picture
    UINode("image", {-200, -500}, {300, 150}).AddComponent<Platform::UIImage>().SetSprite(
        Platform::Sprite::Create(Gradient("ui", false), {0, 0, 16, 16}, {0.5f, 0.5f}, 100.0f));
    auto& text = UINode("label", {200, -500}, {400, 150}).AddComponent<Platform::Text>();
    text.SetText("Stackrise 42");
    text.SetFontSize(60);
    text.SetColor(Color(1.0f, 0.8f, 0.2f, 0.8f));

    const auto direct = Frame();  // the first sight of each copy draws it directly
    EXPECT_EQ(Copies().Bakes(), 0u);
    const auto baked = Frame();   // seen again: baked, then drawn 1:1
    EXPECT_EQ(Copies().Bakes(), 8u) << "one bake per picture but the small one, text included";
    const Difference difference = Compare(direct, baked);
    EXPECT_LE(difference.most, BlendRounding) << Where(difference);
    EXPECT_LE(Compare(baked, Frame()).most, 0) << "the baked copies are drawn again unchanged";
    EXPECT_EQ(Copies().Bakes(), 8u) << "and not baked again";
}

TEST_F(ScaledCopyCacheTest, WhateverAFrameChangesShowsInItsNextFrame) {
    auto& sprite = Picture("sprite", {0, 2, 0}, 1.5f, false);
    auto& light = engine.CreateNode("Global").AddComponent<Platform::Light2D>();
    light.SetLightType(Platform::Light2DType::Global);
    light.SetIntensity(1.0f);
    auto& imageNode = UINode("image", {0, -300}, {500, 200});
    auto& image = imageNode.AddComponent<Platform::UIImage>();
    image.SetSprite(Platform::Sprite::Create(Gradient("ui", true), {0, 0, 16, 16}, {0.5f, 0.5f}, 100.0f));
    auto& fade = imageNode.AddComponent<Platform::FadeGroup>();
    auto& text = UINode("label", {0, -600}, {600, 150}).AddComponent<Platform::Text>();
    text.SetText("1:00");
    text.SetFontSize(80);
    text.SetColor(Color::White());

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the picture's pixels", [&] { sprite.Sprite()->GetTexture()->SetPixels(Gradient("other", true)->Pixels()); }},
        {"the sprite's tint", [&] { sprite.SetColor(Color(0.3f, 1.0f, 0.5f, 0.7f)); }},
        {"the sprite's size", [&] { sprite.Node().GetTransform().SetLocalScale({1.3f, 0.8f, 1.0f}); }},
        {"the global light", [&] { light.SetIntensity(0.5f); }},
        {"the light above 1", [&] { light.SetIntensity(1.4f); }},
        {"a fade", [&] { fade.SetAlpha(0.4f); }},
        {"the image's colour", [&] { image.SetColor(Color(1.0f, 0.2f, 0.2f)); }},
        {"the text's colour", [&] { text.SetColor(Color(0.2f, 0.9f, 1.0f, 0.9f)); }},
        {"the text's string", [&] { text.SetText("0:59"); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        (void)Frame();
        const auto before = Frame();  // everything drawn the same way twice: baked
        change();
        const auto after = Frame();
        EXPECT_GT(Compare(before, after).most, 24) << "the change shows at all";
        const Difference stale = Compare(after, FreshFrame());
        EXPECT_LE(stale.most, BlendRounding) << "against the same frame drawn from scratch: " << Where(stale);
    }

    // An opaque picture's fade keeps its one bake at every step.
    (void)Frame();
    const auto bakes = Copies().Bakes();
    Platform::Image faded;
    for (const float alpha : {0.3f, 0.2f, 0.1f}) {
        fade.SetAlpha(alpha);
        faded = Frame();
    }
    EXPECT_EQ(Copies().Bakes(), bakes);
    const Difference stale = Compare(faded, FreshFrame());
    EXPECT_LE(stale.most, BlendRounding) << "the last step against it drawn from scratch: " << Where(stale);
}

// A bake drawn as in the frame before sets no state again; a replay in between, which gives the bakes the
// states of its own frame, must not leave the next frame drawn with them.
TEST_F(ScaledCopyCacheTest, AFrameAfterAReplayDrawsItsOwnFade) {
    auto& sprite = Picture("faded", {0, 0, 0}, 2.5f, true);
    sprite.SetColor(Color(1, 1, 1, 0.8f));
    (void)Frame();
    (void)Frame();  // baked
    Platform::Sdl::DrawRecording::Start();
    (void)Frame();
    const auto calls = Platform::Sdl::DrawRecording::Stop();
    sprite.SetColor(Color(1, 1, 1, 0.3f));
    (void)Frame();
    const auto expected = Frame();  // the fade set on the bake, then drawn as before
    Platform::Sdl::DrawRecording::Replay(platform->Renderer().Sdl(), calls);
    const Difference after = Compare(Frame(), expected);
    EXPECT_EQ(after.most, 0) << "after the replay: " << Where(after);
    EXPECT_EQ(Copies().Bakes(), 1u);
}

// The cache on its own, on a small software renderer.
class ScaledCopyCacheUnitTest : public ::testing::Test {
protected:
    ScaledCopyCacheUnitTest() {
        _surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(_surface);
    }
    ~ScaledCopyCacheUnitTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(_surface);
    }

    SDL_Texture* Solid(Uint32 argb, int access = SDL_TEXTUREACCESS_STATIC) {
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, 16, 16);
        if (access == SDL_TEXTUREACCESS_TARGET) {
            SDL_SetRenderTarget(renderer, texture);
            SDL_SetRenderDrawColor(renderer, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24);
            SDL_RenderClear(renderer);
            SDL_SetRenderTarget(renderer, nullptr);
        } else {
            std::vector<Uint32> pixels(16 * 16, argb);
            SDL_UpdateTexture(texture, nullptr, pixels.data(), 16 * 4);
        }
        return texture;
    }

    // Draws the texture scaled to 32 × 32 at the top left in frames frames, and reads pixel (8, 8).
    Uint32 DrawFrames(Platform::Sdl::ScaledCopyCache& copies, SDL_Texture* texture, int frames) {
        for (int i = 0; i < frames; ++i) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            copies.Copy({texture, {0, 0, 16, 16}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, SDL_FLIP_NONE},
                        SDL_FRect{0, 0, 32, 32});
            copies.EndFrame();
        }
        return static_cast<const Uint32*>(_surface->pixels)[8 * 64 + 8] & 0xFFFFFFu;
    }

    SDL_Renderer* renderer = nullptr;

private:
    SDL_Surface* _surface = nullptr;
};

TEST_F(ScaledCopyCacheUnitTest, UnusedCopiesAreReleasedAndTheBudgetIsKept) {
    Platform::Sdl::ScaledCopyCache copies(renderer);
    ASSERT_TRUE(copies.Baking()) << "on the software renderer";
    SDL_Texture* red = Solid(0xFFFF0000u);
    EXPECT_EQ(DrawFrames(copies, red, 2), 0xFF0000u);
    EXPECT_EQ(copies.Bakes(), 1u);
    EXPECT_EQ(copies.BakedBytes(), 32u * 32u * 4u);
    for (int i = 0; i < Platform::Sdl::ScaledCopyCache::EvictAfterFrames + 2 * static_cast<int>(Platform::Sdl::SweepEveryFrames); ++i)
        copies.EndFrame();
    EXPECT_EQ(copies.Size(), 0u);
    EXPECT_EQ(copies.BakedBytes(), 0u);

    Platform::Sdl::ScaledCopyCache small(renderer, 32 * 32 * 4 - 1);
    EXPECT_EQ(DrawFrames(small, red, 3), 0xFF0000u) << "drawn directly when it does not fit";
    EXPECT_EQ(small.Bakes(), 0u);
    SDL_DestroyTexture(red);
}

TEST_F(ScaledCopyCacheUnitTest, CopiesLetGoTogetherAreReleasedAFewPerSweep) {
    // A view gone for good leaves its bakes together; destroying them in one frame stalled it.
    constexpr int Sizes = 3 * Platform::Sdl::EvictionsPerSweep;
    Platform::Sdl::ScaledCopyCache copies(renderer);
    SDL_Texture* red = Solid(0xFFFF0000u);
    for (int frame = 0; frame < 2; ++frame) {
        for (int size = 0; size < Sizes; ++size)
            copies.Copy({red, {0, 0, 16, 16}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, SDL_FLIP_NONE},
                        SDL_FRect{0, 0, static_cast<float>(20 + size), 20});
        copies.EndFrame();
    }
    ASSERT_EQ(copies.Bakes(), static_cast<std::uint64_t>(Sizes));
    std::vector<std::size_t> sizesAtSweeps;
    for (int i = 0; i < Platform::Sdl::ScaledCopyCache::EvictAfterFrames + 8 * static_cast<int>(Platform::Sdl::SweepEveryFrames); ++i) {
        const std::size_t before = copies.Size();
        copies.EndFrame();
        if (copies.Size() != before) sizesAtSweeps.push_back(before - copies.Size());
    }
    EXPECT_EQ(sizesAtSweeps, (std::vector<std::size_t>(3, Platform::Sdl::EvictionsPerSweep)));
    EXPECT_EQ(copies.Size(), 0u);
    EXPECT_EQ(copies.BakedBytes(), 0u);
    SDL_DestroyTexture(red);
}

TEST_F(ScaledCopyCacheUnitTest, PassingRequestsAreNotKeptAndAReleasedCopyWaitsTwoFramesAgain) {
    // Every frame brings hundreds of requests never seen again (an animation's sizes); the steady one,
    // drawn among them, still bakes on its second frame.
    Platform::Sdl::ScaledCopyCache copies(renderer);
    SDL_Texture* red = Solid(0xFFFF0000u);
    const auto draw = [&](SDL_FRect target) {
        copies.Copy({red, {0, 0, 16, 16}, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND, SDL_FLIP_NONE}, target);
    };
    constexpr int Passing = 400;
    for (int frame = 0; frame < 2; ++frame) {
        if (frame == 1) draw({0, 0, 32, 32});
        for (int i = 0; i < Passing; ++i) draw({0, 0, static_cast<float>(20 + frame * Passing + i), 20});
        if (frame == 0) draw({0, 0, 32, 32});
        copies.EndFrame();
        EXPECT_EQ(copies.Size(), static_cast<std::size_t>(frame)) << "only bakes are kept, frame " << frame;
    }
    EXPECT_EQ(copies.Bakes(), 1u);

    for (int i = 0; i < Platform::Sdl::ScaledCopyCache::EvictAfterFrames + 2 * static_cast<int>(Platform::Sdl::SweepEveryFrames); ++i)
        copies.EndFrame();
    ASSERT_EQ(copies.Size(), 0u);
    EXPECT_EQ(DrawFrames(copies, red, 1), 0xFF0000u);
    EXPECT_EQ(copies.Bakes(), 1u) << "a request back after its release is seen twice before it bakes";
    EXPECT_EQ(DrawFrames(copies, red, 1), 0xFF0000u);
    EXPECT_EQ(copies.Bakes(), 2u);
    SDL_DestroyTexture(red);
}

TEST_F(ScaledCopyCacheUnitTest, NeitherARenderTargetNorATextureMadeAfterAnotherFindsItsCopies) {
    Platform::Sdl::ScaledCopyCache copies(renderer);
    SDL_Texture* target = Solid(0xFF00FF00u, SDL_TEXTUREACCESS_TARGET);
    EXPECT_EQ(DrawFrames(copies, target, 3), 0x00FF00u);
    EXPECT_EQ(copies.Bakes(), 0u) << "a target's pixels change under it";
    SDL_DestroyTexture(target);

    SDL_Texture* red = Solid(0xFFFF0000u);
    EXPECT_EQ(DrawFrames(copies, red, 2), 0xFF0000u);
    SDL_DestroyTexture(red);
    SDL_Texture* blue = Solid(0xFF0000FFu);  // often at the address red had
    EXPECT_EQ(DrawFrames(copies, blue, 2), 0x0000FFu);
    SDL_DestroyTexture(blue);
}

}  // namespace
