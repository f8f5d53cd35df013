// Draw routines by shader name; see ShaderRegistry.h.
#include "platform/sdl/ShaderRegistry.h"

#include <map>
#include <stdexcept>

#include "platform/sdl/SceneRenderer.h"

namespace Platform::Sdl {
namespace {

// Keeps draw routines in two maps, one for sprites and one for full-screen passes, inside a single
// object built on first use with the built-in routines already in it. Registrations go through
// Store, which also moves the generation on; lookups only read. Callers that remember a looked-up
// routine compare generations to know when to look again.
struct Registry {
    std::map<std::string, SpriteShader, std::less<>> sprites;
    std::map<std::string, PassShader, std::less<>> passes;
    std::uint64_t generation = 0;
};

Registry& Shaders() {
    static Registry registry = [] {
        Registry built;
        // Written straight into the map: Store calls Shaders(), which must not be re-entered while
        // its static is being initialised. The generation therefore starts at 0 with the built-ins
        // present.
        built.sprites[ShaderRegistry::DefaultSprite] = DrawDefaultSprite;
        built.sprites[ShaderRegistry::AdditiveSprite] = [](const SpriteDraw& draw) {
            draw.renderer.DrawQuad(draw.texture, draw.quad, SDL_BLENDMODE_ADD);
        };
        built.sprites[ShaderRegistry::ComboGlow] = DrawComboGlow;
        built.passes[ShaderRegistry::ScreenUndoFX] = DrawScreenUndoFX;
        built.sprites[ShaderRegistry::DangerZone] = DrawDangerZone;
        return built;
    }();
    return registry;
}

template <class Map, class Routine>
bool Store(Map& map, std::string name, Routine routine) {
    if (!routine) throw std::invalid_argument("ShaderRegistry: shader '" + name + "' has no routine");
    // Asked before the assignment, since operator[] creates a missing entry and name is moved
    // from. Registering "Sprites/Default" first thing returns true and takes the generation from 0
    // to 1.
    const bool replaced = map.contains(name);
    map[std::move(name)] = std::move(routine);
    ++Shaders().generation;
    return replaced;
}

}  // namespace

void DrawDefaultSprite(const SpriteDraw& draw) {
    draw.renderer.DrawQuad(draw.texture, draw.quad, SDL_BLENDMODE_BLEND);
}

bool ShaderRegistry::RegisterSpriteShader(std::string name, SpriteShader shader) {
    return Store(Shaders().sprites, std::move(name), std::move(shader));
}

bool ShaderRegistry::RegisterPassShader(std::string name, PassShader shader) {
    return Store(Shaders().passes, std::move(name), std::move(shader));
}

const SpriteShader* ShaderRegistry::FindSpriteShader(std::string_view name) {
    const auto& sprites = Shaders().sprites;
    const auto found = sprites.find(name);
    // Points into the map's node, which later insertions don't move; replacing the routine assigns
    // to the same object.
    return found != sprites.end() ? &found->second : nullptr;
}

const PassShader* ShaderRegistry::FindPassShader(std::string_view name) {
    const auto& passes = Shaders().passes;
    const auto found = passes.find(name);
    return found != passes.end() ? &found->second : nullptr;
}

std::uint64_t ShaderRegistry::Generation() {
    return Shaders().generation;
}

// Sprite names in sorted order, then pass names in theirs; a name registered as both appears
// twice.
std::vector<std::string> ShaderRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, shader] : Shaders().sprites) names.push_back(name);
    for (const auto& [name, shader] : Shaders().passes) names.push_back(name);
    return names;
}

}  // namespace Platform::Sdl
