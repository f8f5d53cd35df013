// ShaderRegistry: the "shaders" of the 2D renderer — C++ draw routines found by the shader name of a
// material. A sprite shader draws one sprite from its screen quad (positions, texture coordinates, lit
// tint) and its material's named float/colour/texture parameters; a pass shader draws the frame so far
// (a texture) onto the current target, for full-screen post-processing passes. Built in:
//   "Sprites/Default"   textured quad tinted by the renderer's colour times the material's "_Color"
//   "Sprites/Additive"  the same, added onto what is below (glows, sparks)
//   "FX/ScreenUndoFX"   the undo distortion: the frame drawn as a grid mesh whose texture coordinates are
//                       shifted by "_DispTex" (red/green around 0.5) or, without one, by moving waves,
//                       scaled by "_Magnitude" (UndoFxShader.cpp)
//   "Stackrise/ComboGlow"  the sprite with an added halo growing with "Vector1_63FAD1E2", the combo
//                       factor of the in-game indicator (ComboShader.cpp)
//   "FX/DangerZone"     the danger glow: the sprite added on, revealed from its top and brightened by
//                       "Vector1_326CFC7D" from 0 (nothing) to 1 (all) (DangerZoneShader.cpp)
// The registry is process-wide and survives Engine::Reset (shaders are code, not scene state). Unknown
// shader names draw with "Sprites/Default" and are logged once. Depends on SDL2, render/Material.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Material;
class SpriteRenderer;
}  // namespace Platform

namespace Platform::Sdl {

class SceneRenderer;

// One sprite as its shader receives it.
struct SpriteDraw {
    SceneRenderer& renderer;
    SDL_Texture* texture;          // the sprite's uploaded texture
    SDL_Vertex quad[4];            // bottom left, bottom right, top right, top left (screen pixels)
    const Material* material;      // nullptr: no material assigned
    const SpriteRenderer& sprite;  // the component being drawn
};
using SpriteShader = std::function<void(const SpriteDraw&)>;

// One full-screen pass as its shader receives it.
struct PassDraw {
    SceneRenderer& renderer;
    SDL_Renderer* sdl;
    SDL_Texture* source;    // the frame drawn so far
    SDL_FRect destination;  // where the result goes on the current target (screen pixels)
    const Material& material;
    float time;  // game seconds, for animated passes
};
using PassShader = std::function<void(const PassDraw&)>;

// Process-wide registry of draw routines by shader name.
class ShaderRegistry {
public:
    static constexpr const char* DefaultSprite = "Sprites/Default";
    static constexpr const char* AdditiveSprite = "Sprites/Additive";
    static constexpr const char* ScreenUndoFX = "FX/ScreenUndoFX";
    static constexpr const char* ComboGlow = "Stackrise/ComboGlow";
    static constexpr const char* DangerZone = "FX/DangerZone";

    // Registers or replaces a routine; true when one was replaced. Empty routines are refused
    // (std::invalid_argument).
    static bool RegisterSpriteShader(std::string name, SpriteShader shader);
    static bool RegisterPassShader(std::string name, PassShader shader);
    // nullptr when no routine has that name.
    [[nodiscard]] static const SpriteShader* FindSpriteShader(std::string_view name);
    [[nodiscard]] static const PassShader* FindPassShader(std::string_view name);
    [[nodiscard]] static std::vector<std::string> Names();
    // Changes with every registration, so what was looked up by name can be remembered until then.
    [[nodiscard]] static std::uint64_t Generation();
};

// The built-in "Sprites/Default": the quad drawn blended (the renderer calls it directly while it is
// the registered default, without going through the std::function).
void DrawDefaultSprite(const SpriteDraw& draw);
// The built-in undo distortion pass.
void DrawScreenUndoFX(const PassDraw& draw);
// The built-in combo sprite glow.
void DrawComboGlow(const SpriteDraw& draw);
// The built-in danger glow sprite shader.
void DrawDangerZone(const SpriteDraw& draw);

}  // namespace Platform::Sdl
