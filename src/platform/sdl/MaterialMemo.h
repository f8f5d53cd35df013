// MaterialMemo: what the renderer derives from a material for every sprite, particle system and line it
// draws — the main colour, the sprite shader found by name, whether it adds light, the main texture —
// remembered per material state, so a frame does not search the parameter maps and the shader table by
// string for each of a few hundred draws. An entry is keyed by the material's Id() and Revision() and by
// the shader registry's generation: any edit of the material, or a shader registered, makes it stale.
// Direct-mapped slots by id: a collision only costs the look-ups again.
// Depends on platform/core (render/Material), ShaderRegistry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/sdl/ShaderRegistry.h"

namespace Platform {
class Material;
class Texture;
}  // namespace Platform

namespace Platform::Sdl {

// Per-material facts the renderer needs, remembered while the material is unchanged.
class MaterialMemo {
public:
    struct Facts {
        Color color = Color::White();          // the main colour ("_Color")
        const SpriteShader* shader = nullptr;  // the sprite routine of its shader name; nullptr: unknown
        bool additive = false;                 // a shader whose name says "Additive"
        const Texture* mainTexture = nullptr;  // MainTextureName; valid while the material holds it
    };
    static constexpr const char* MainTextureName = "_MainTex";

    // The facts of a material, looked up again only when it or the shader registry changed.
    [[nodiscard]] const Facts& Of(const Material& material);

private:
    struct Slot {
        std::uint64_t id = 0;  // 0: empty (material ids start at 1)
        std::uint32_t revision = 0;
        std::uint64_t shaders = 0;  // ShaderRegistry::Generation() when filled
        Facts facts;
    };
    static constexpr std::size_t Slots = 256;  // power of two
    std::array<Slot, Slots> _slots{};
};

}  // namespace Platform::Sdl
