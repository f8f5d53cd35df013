// Procedural pictures of the board; see TileArt.h.
#include "skins/TileArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/AssetPackage.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/Texture.h"

namespace Stackrise {
namespace {

using Platform::Color;

constexpr float kShadowOffset = 3.0f;    // texture pixels the tile's shadow falls below it
constexpr float kShadowAlpha = 0.45f;    // opacity of the shadow
constexpr float kTopLight = 1.12f;       // brightness of the face at its top edge
constexpr float kBottomLight = 0.80f;    // brightness of the face at its bottom edge
constexpr float kRimWidth = 4.0f;        // texture pixels of the lighter rim inside the top edge
constexpr float kRimLight = 0.30f;       // white added at the rim
constexpr int kPanelPixelsPerCell = 32;  // texture pixels per cell of a backdrop panel

// Distance from a point to a rounded rectangle's edge (negative inside), centred at the origin.
float RoundedDistance(float x, float y, float halfWidth, float halfHeight, float radius) {
    const float qx = std::fabs(x) - (halfWidth - radius);
    const float qy = std::fabs(y) - (halfHeight - radius);
    const float outside =
        std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Coverage(float distance) {
    return Platform::Clamp01(0.5f - distance);
}

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(Platform::Clamp01(value) * 255.0f));
}

void Put(Platform::Image& image, int x, int y, Color color) {
    auto* pixel = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
    pixel[0] = Byte(color.r);
    pixel[1] = Byte(color.g);
    pixel[2] = Byte(color.b);
    pixel[3] = Byte(color.a);
}

Platform::Image Blank(int width, int height) {
    Platform::Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height * 4), 0);
    return image;
}

// A width × height picture whose every pixel is shade(x, y), with x and y the pixel centre's offset
// from the picture's centre (y down).
template <class Shade>
Platform::Image Paint(int width, int height, Shade shade) {
    Platform::Image image = Blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f - static_cast<float>(width) * 0.5f;
            const float py = static_cast<float>(y) + 0.5f - static_cast<float>(height) * 0.5f;
            Put(image, x, y, shade(px, py));
        }
    }
    return image;
}

// Straight-alpha "over" of a colour onto another.
Color Over(Color top, Color bottom) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f) return Color::Clear();
    auto channel = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}

std::shared_ptr<Platform::Sprite> MakeSprite(std::string name, Platform::Image image, float pixelsPerUnit) {
    const Platform::Rect rect{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
    auto texture = Platform::Texture::Create(name, std::move(image));
    return Platform::Sprite::Create(std::move(texture), rect, {0.5f, 0.5f}, pixelsPerUnit, std::move(name));
}

}  // namespace

std::shared_ptr<Platform::Sprite> TileArt::TileFace(Color color) {
    const float half = static_cast<float>(kTilePixels) * 0.5f - kTileInset;
    Platform::Image image = Paint(kTilePixels, kTilePixels, [&](float px, float py) {
        const float face = RoundedDistance(px, py, half, half, kTileCorner);
        const float shadow = RoundedDistance(px, py - kShadowOffset, half, half, kTileCorner);
        const float t = Platform::Clamp01((py + half) / (2.0f * half));  // 0 at the top edge, 1 at the bottom
        const float light = kTopLight + (kBottomLight - kTopLight) * t;
        Color shaded{color.r * light, color.g * light, color.b * light, 1.0f};
        // A lighter rim just inside the upper edge, like light catching a bevel.
        if (face > -kRimWidth && py < 0.0f) {
            const float rim = kRimLight * (1.0f - Platform::Clamp01(-face / kRimWidth)) *
                              Platform::Clamp01(-py / half * 2.0f);
            shaded = {shaded.r + rim, shaded.g + rim, shaded.b + rim, 1.0f};
        }
        shaded.a = Coverage(face);
        return Over(shaded, {0.0f, 0.0f, 0.0f, kShadowAlpha * Coverage(shadow)});
    });
    return MakeSprite("tile", std::move(image), static_cast<float>(kTilePixels));
}

std::vector<Color> TileArt::TileColors() {
    return {
        Color::FromBytes(231, 76, 60),    // 0 red
        Color::FromBytes(46, 204, 113),   // 1 green
        Color::FromBytes(52, 152, 219),   // 2 blue
        Color::FromBytes(241, 196, 15),   // 3 yellow
        Color::FromBytes(236, 240, 241),  // 4 blank
    };
}

std::vector<std::shared_ptr<Platform::Sprite>> TileArt::TileFaces() {
    std::vector<Color> colors = TileColors();
    colors.back() = Color::White();  // blank tiles are white
    std::vector<std::shared_ptr<Platform::Sprite>> faces;
    for (const Color color : colors) faces.push_back(TileFace(color));
    return faces;
}

std::shared_ptr<Platform::Sprite> TileArt::Frame() {
    const float half = static_cast<float>(kTilePixels) * 0.5f - kTileInset;
    const float innerCorner = std::max(kTileCorner - kFrameStroke, 1.0f);
    Platform::Image image = Paint(kTilePixels, kTilePixels, [&](float px, float py) {
        const float outer = Coverage(RoundedDistance(px, py, half, half, kTileCorner));
        const float inner =
            Coverage(RoundedDistance(px, py, half - kFrameStroke, half - kFrameStroke, innerCorner));
        return Color{1.0f, 1.0f, 1.0f, std::max(outer - inner, 0.0f)};
    });
    return MakeSprite("tileFrame", std::move(image), static_cast<float>(kTilePixels));
}

std::shared_ptr<Platform::Sprite> TileArt::Panel(float width, float height, float cornerCells, Color color) {
    const int w = std::max(1, static_cast<int>(std::lround(width * kPanelPixelsPerCell)));
    const int h = std::max(1, static_cast<int>(std::lround(height * kPanelPixelsPerCell)));
    const float radius = cornerCells * kPanelPixelsPerCell;
    Platform::Image image = Paint(w, h, [&](float px, float py) {
        const float d =
            RoundedDistance(px, py, static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, radius);
        return color.WithAlpha(color.a * Coverage(d));
    });
    return MakeSprite("panel", std::move(image), static_cast<float>(kPanelPixelsPerCell));
}

std::shared_ptr<Platform::Sprite> TileArt::Solid(Color color) {
    constexpr int kSize = 4;  // texture pixels: enough for linear filtering to stay one colour
    Platform::Image image = Paint(kSize, kSize, [&](float, float) { return color.WithAlpha(1.0f); });
    return MakeSprite("solid", std::move(image), static_cast<float>(kSize));
}

}  // namespace Stackrise
