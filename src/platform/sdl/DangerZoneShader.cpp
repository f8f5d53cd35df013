// The danger glow sprite shader "FX/DangerZone": the sprite added onto what lies below, revealed from its
// top edge downwards and brightened as the material's "Vector1_326CFC7D" rises from 0 to 1 — nothing at 0
// or below (a board with room to spare), the whole glow at full strength at 1 (a full column). Values
// between grow the glow down the board from the top.
// Depends on SDL2, ShaderRegistry.h, SceneRenderer.h, render/Material.h.
#include <algorithm>

#include "platform/core/render/Material.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/ShaderRegistry.h"

namespace Platform::Sdl {
namespace {

constexpr const char* DangerParameter = "Vector1_326CFC7D";
constexpr float MinimumStrength = 0.35f;  // share of the glow's opacity shown as soon as it appears

SDL_FPoint Mix(SDL_FPoint a, SDL_FPoint b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

void DrawDangerZone(const SpriteDraw& draw) {
    const float value = draw.material != nullptr ? draw.material->GetFloat(DangerParameter) : 0.0f;
    const float shown = std::clamp(value, 0.0f, 1.0f);
    if (shown <= 0.0f) return;
    SDL_Vertex quad[4];
    std::copy(std::begin(draw.quad), std::end(draw.quad), std::begin(quad));
    // Corners 0, 1 are the bottom, 3, 2 the top: the bottom edge moves up towards the top edge.
    for (int bottom : {0, 1}) {
        const SDL_Vertex& top = draw.quad[bottom == 0 ? 3 : 2];
        quad[bottom].position = Mix(top.position, draw.quad[bottom].position, shown);
        quad[bottom].tex_coord = Mix(top.tex_coord, draw.quad[bottom].tex_coord, shown);
    }
    const float strength = MinimumStrength + (1.0f - MinimumStrength) * shown;
    for (SDL_Vertex& vertex : quad)
        vertex.color.a =
            static_cast<Uint8>(std::clamp(static_cast<float>(vertex.color.a) * strength, 0.0f, 255.0f));
    draw.renderer.DrawQuad(draw.texture, quad, SDL_BLENDMODE_ADD);
}

}  // namespace Platform::Sdl
