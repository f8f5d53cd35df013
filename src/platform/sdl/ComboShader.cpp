// The combo sprite shader "Stackrise/ComboGlow": the sprite as it is, then a halo of the same picture
// added on top, wider and brighter as the float parameter "Vector1_63FAD1E2" (the combo factor the
// indicator glides toward) grows — nothing at 0, a faint rim at 1, a large bright glow from about 8 on.
// Depends on SDL2, ShaderRegistry.h, render/Material.h.
#include <algorithm>

#include "platform/core/render/Material.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/ShaderRegistry.h"

namespace Platform::Sdl {
namespace {

constexpr const char* ComboParameter = "Vector1_63FAD1E2";
constexpr float FullGlowCombo = 8.0f;    // combo factor at which the halo is at full strength
constexpr float GrowthPerCombo = 0.06f;  // halo size added per combo step (fraction of the sprite)
constexpr float LargestCombo = 12.0f;    // the halo stops growing here

// The quad scaled about its centre, its colours multiplied by strength (additive: dimmer = fainter).
void Halo(const SDL_Vertex (&quad)[4], float scale, float strength, SDL_Vertex (&out)[4]) {
    float cx = 0.0f, cy = 0.0f;
    for (const SDL_Vertex& v : quad) {
        cx += v.position.x * 0.25f;
        cy += v.position.y * 0.25f;
    }
    for (int i = 0; i < 4; ++i) {
        out[i] = quad[i];
        out[i].position.x = cx + (quad[i].position.x - cx) * scale;
        out[i].position.y = cy + (quad[i].position.y - cy) * scale;
        out[i].color.r = static_cast<Uint8>(static_cast<float>(quad[i].color.r) * strength);
        out[i].color.g = static_cast<Uint8>(static_cast<float>(quad[i].color.g) * strength);
        out[i].color.b = static_cast<Uint8>(static_cast<float>(quad[i].color.b) * strength);
    }
}

}  // namespace

void DrawComboGlow(const SpriteDraw& draw) {
    draw.renderer.DrawQuad(draw.texture, draw.quad, SDL_BLENDMODE_BLEND);
    const float combo = draw.material != nullptr ? draw.material->GetFloat(ComboParameter, 0.0f) : 0.0f;
    if (combo <= 0.0f) return;
    const float strength = std::clamp(combo / FullGlowCombo, 0.0f, 1.0f);
    const float scale = 1.0f + GrowthPerCombo * std::min(combo, LargestCombo);
    SDL_Vertex halo[4];
    Halo(draw.quad, scale, strength, halo);
    draw.renderer.DrawQuad(draw.texture, halo, SDL_BLENDMODE_ADD);
}

}  // namespace Platform::Sdl
