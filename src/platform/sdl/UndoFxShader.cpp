// The undo distortion pass "FX/ScreenUndoFX": the frame drawn again as a grid mesh (SDL_RenderGeometry)
// whose texture coordinates are pushed around, so the picture ripples while an undo runs. The push per
// vertex comes from the material's "_DispTex" (red and green around 0.5 give −1..1 in x and y), scrolled
// slowly over time, or, without a texture, from two crossing waves; "_Magnitude" (default 0.5) scales it.
// Depends on SDL2, ShaderRegistry.h, render/Material.h.
#include <cmath>
#include <vector>

#include "platform/core/render/Material.h"
#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/RasterClock.h"
#include "platform/sdl/ShaderRegistry.h"

namespace Platform::Sdl {
namespace {

constexpr int GridColumns = 18;           // cells across the frame
constexpr int GridRows = 32;              // cells down the frame (9:16 keeps them square)
constexpr float MaximumShift = 0.03f;     // texture coordinates moved at magnitude 1 (fraction of the frame)
constexpr float DefaultMagnitude = 0.5f;  // the effect's blend when the material has none
constexpr float ScrollPerSecond[2] = {0.05f,
                                      0.08f};  // displacement texture scroll, frame fractions per second
constexpr float WaveSpeed = 4.0f;              // radians per second
constexpr float TwoPi = 6.2831853f;

// The displacement texture's red/green at a point (wrapping), as −1..1.
Vector2 SampleDisplacement(const Texture& texture, float u, float v) {
    const Image& image = texture.Pixels();
    if (image.width <= 0 || image.height <= 0) return {};
    u -= std::floor(u);
    v -= std::floor(v);
    const int x = std::min(static_cast<int>(u * static_cast<float>(image.width)), image.width - 1);
    const int y = std::min(static_cast<int>(v * static_cast<float>(image.height)), image.height - 1);
    const std::uint8_t* pixel = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
    return {static_cast<float>(pixel[0]) / 127.5f - 1.0f, static_cast<float>(pixel[1]) / 127.5f - 1.0f};
}

Vector2 Waves(float u, float v, float time) {
    return {0.6f * std::sin(v * TwoPi * 3.0f + time * WaveSpeed) +
                0.4f * std::sin((u + v) * TwoPi * 5.0f - time * 6.0f),
            0.6f * std::cos(u * TwoPi * 2.5f + time * 3.5f) +
                0.4f * std::sin((u - v) * TwoPi * 4.0f + time * 5.0f)};
}

}  // namespace

void DrawScreenUndoFX(const PassDraw& draw) {
    const float magnitude = draw.material.GetFloat("_Magnitude", DefaultMagnitude);
    const auto displacement = draw.material.GetTexture("_DispTex");
    const SDL_Color tint = ToSdlColor(draw.material.GetColor("_Tint", Color::White()));

    std::vector<SDL_Vertex> vertices;
    vertices.reserve((GridColumns + 1) * (GridRows + 1));
    for (int row = 0; row <= GridRows; ++row) {
        for (int column = 0; column <= GridColumns; ++column) {
            const float u = static_cast<float>(column) / GridColumns;
            const float v = static_cast<float>(row) / GridRows;
            const Vector2 push = displacement
                                     ? SampleDisplacement(*displacement, u + draw.time * ScrollPerSecond[0],
                                                          v + draw.time * ScrollPerSecond[1])
                                     : Waves(u, v, draw.time);
            const float su = Clamp01(u + push.x * magnitude * MaximumShift);
            const float sv = Clamp01(v + push.y * magnitude * MaximumShift);
            vertices.push_back(SDL_Vertex{
                {draw.destination.x + u * draw.destination.w, draw.destination.y + v * draw.destination.h},
                tint,
                {su, sv}});
        }
    }
    std::vector<int> indices;
    indices.reserve(GridColumns * GridRows * 6);
    for (int row = 0; row < GridRows; ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const int a = row * (GridColumns + 1) + column;
            const int b = a + GridColumns + 1;
            indices.insert(indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    // The software rasteriser leaves a one-pixel seam along some shared edges of the mesh; the frame
    // copied plainly underneath fills it with the picture instead of the black of the cleared target.
    SDL_SetTextureBlendMode(draw.source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(draw.source, tint.r, tint.g, tint.b);
    {
        RasterClock::Scope raster;
        SDL_RenderCopyF(draw.sdl, draw.source, nullptr, &draw.destination);
    }
    if (DrawRecording::Recording()) {
        int width = 0;
        int height = 0;
        SDL_QueryTexture(draw.source, nullptr, nullptr, &width, &height);
        DrawRecording::Add({DrawCall::Op::Copy, draw.source, {0, 0, width, height}, draw.destination,
                            SDL_Color{tint.r, tint.g, tint.b, 255}, SDL_BLENDMODE_NONE, SDL_FLIP_NONE, {}, {},
                            "pass: frame under the mesh"});
    }
    draw.renderer.DrawTriangles(draw.source, vertices.data(), static_cast<int>(vertices.size()),
                                indices.data(), static_cast<int>(indices.size()), SDL_BLENDMODE_NONE);
}

}  // namespace Platform::Sdl
