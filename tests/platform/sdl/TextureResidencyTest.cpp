// What the renderer keeps uploaded between frames: the resident textures are uploaded before they are
// first drawn and outlive the eviction of unused copies while their owner holds them; a picture drawn
// once and then left is released; a texture its owner lets go leaves the cache too; new pixels of a
// texture drawn every frame show in the next frame, also once its copy was evicted and made again; a
// picture drawn every frame is never released, and one that loses its opacity is blended from then on.
#include <gtest/gtest.h>

#include "SdlFixture.h"
#include "platform/core/render/ResidentTextures.h"
#include "platform/sdl/TextureCache.h"

using SdlTest::SdlFixture;

namespace {

class TextureResidencyTest : public ::testing::Test, protected SdlFixture {
protected:
    TextureResidencyTest() : SdlFixture(72, 128) {}

    void RunFrames(int frames) { engine.RunFrames(frames); }
    Platform::Sdl::TextureCache& Cache() { return platform->Renderer().Textures(); }
};

constexpr int PastEviction = Platform::Sdl::TextureCache::EvictAfterFrames + 70;

TEST_F(TextureResidencyTest, ResidentTexturesAreUploadedAtOnceAndKeptWhileTheirOwnerHoldsThem) {
    auto kept = Platform::Texture::Solid("kept", 8, 8, Platform::Color::White());
    auto& drawnOnce = Square("drawnOnce", {0, 0, 0}, 1.0f, Platform::Color::White());
    Platform::ResidentTextures::Set("test", {kept});
    RunFrames(1);
    EXPECT_EQ(Cache().Size(), 2u) << "the resident texture is uploaded before anything draws it";
    EXPECT_EQ(Cache().ResidentCount(), 1u);

    drawnOnce.Node().SetActive(false);
    RunFrames(PastEviction);
    EXPECT_EQ(Cache().Size(), 1u) << "the square's picture, unused, was released; the resident one stays";

    kept.reset();  // the owner lets it go
    RunFrames(PastEviction);
    EXPECT_EQ(Cache().Size(), 0u);
    EXPECT_EQ(Cache().ResidentCount(), 0u);
}

TEST_F(TextureResidencyTest, ReplacingTheSetUploadsTheNewOneInTheNextFrameAndFreesTheOld) {
    auto first = Platform::Texture::Solid("first", 8, 8, Platform::Color::White());
    auto second = Platform::Texture::Solid("second", 8, 8, Platform::Color::White());
    Platform::ResidentTextures::Set("skin", {first});
    RunFrames(1);
    Platform::ResidentTextures::Set("skin", {second});
    RunFrames(1);
    EXPECT_EQ(Cache().Size(), 2u);
    EXPECT_EQ(Cache().ResidentCount(), 1u);
    RunFrames(PastEviction);
    EXPECT_EQ(Cache().Size(), 1u) << "the replaced set is evicted like any unused copy";
}

TEST_F(TextureResidencyTest, AfterADeviceResetTheResidentTexturesAreUploadedAgain) {
    auto kept = Platform::Texture::Solid("kept", 8, 8, Platform::Color::White());
    Platform::ResidentTextures::Set("test", {kept});
    RunFrames(1);
    platform->Renderer().ReleaseDeviceTextures();
    EXPECT_EQ(Cache().Size(), 0u);
    RunFrames(1);
    EXPECT_EQ(Cache().Size(), 1u);
}

TEST_F(TextureResidencyTest, NewPixelsOfADrawnTextureShowInTheNextFrame) {
    auto& square = Square("square", {0, 0, 0}, 1.0f, Platform::Color::White());
    const auto texture = square.Sprite()->GetTexture();
    const auto paint = [&texture](Platform::Color color) {
        texture->SetPixels(Platform::Texture::Solid("paint", 16, 16, color)->Pixels());
    };
    const auto centre = [this] { return SdlTest::PixelAt(Frame(), 36, 64); };
    EXPECT_TRUE(SdlTest::Near(centre(), {255, 255, 255}));
    paint(Platform::Color::FromBytes(200, 30, 30));
    EXPECT_TRUE(SdlTest::Near(centre(), {200, 30, 30})) << SdlTest::ToString(centre());
    square.Node().SetActive(false);
    RunFrames(PastEviction);  // its copy is evicted
    square.Node().SetActive(true);
    EXPECT_TRUE(SdlTest::Near(centre(), {200, 30, 30}));
    paint(Platform::Color::FromBytes(30, 30, 200));
    EXPECT_TRUE(SdlTest::Near(centre(), {30, 30, 200})) << SdlTest::ToString(centre());
}

TEST_F(TextureResidencyTest, APictureDrawnEveryFrameStaysUploadedPastTheEvictionAge) {
    Square("square", {0, 0, 0}, 1.0f, Platform::Color::White());
    RunFrames(1);
    const std::uint64_t uploads = Cache().Uploads();
    RunFrames(2 * PastEviction);
    EXPECT_EQ(Cache().Size(), 1u);
    EXPECT_EQ(Cache().Uploads(), uploads) << "each frame's use keeps its copy from the sweeps";
}

TEST_F(TextureResidencyTest, APictureRepaintedWithTransparentPixelsIsBlendedFromTheNextFrame) {
    auto& square = Square("square", {0, 0, 0}, 1.0f, Platform::Color::White());
    const auto texture = square.Sprite()->GetTexture();
    const auto centre = [this] { return SdlTest::PixelAt(Frame(), 36, 64); };
    EXPECT_TRUE(SdlTest::Near(centre(), {255, 255, 255})) << "opaque: copied without blending";
    texture->SetPixels(
        Platform::Texture::Solid("clear", 16, 16, Platform::Color{0.8f, 0.1f, 0.1f, 0.0f})->Pixels());
    EXPECT_TRUE(SdlTest::Near(centre(), {20, 24, 40}))
        << "only the background shows: " << SdlTest::ToString(centre());
}

}  // namespace
