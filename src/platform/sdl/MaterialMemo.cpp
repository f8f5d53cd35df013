// Per-material facts for the renderer; see MaterialMemo.h.
#include "platform/sdl/MaterialMemo.h"

#include <string>

#include "platform/core/render/Material.h"

namespace Platform::Sdl {

// Answers from the material's slot while id, revision and shader generation all match, and
// otherwise refills it in place, so a returned reference changes content once a colliding id is
// looked up.
const MaterialMemo::Facts& MaterialMemo::Of(const Material& material) {
    // Ids 3 and 259 share slot 3.
    Slot& slot = _slots[material.Id() & (Slots - 1)];
    const std::uint64_t shaders = ShaderRegistry::Generation();
    if (slot.id == material.Id() && slot.revision == material.Revision() && slot.shaders == shaders)
        return slot.facts;
    slot.id = material.Id();
    slot.revision = material.Revision();
    slot.shaders = shaders;
    slot.facts.color = material.Color();
    // An unknown name's nullptr is remembered too, until a key part changes.
    slot.facts.shader = ShaderRegistry::FindSpriteShader(material.ShaderName());
    slot.facts.additive = material.ShaderName().find("Additive") != std::string::npos;
    slot.facts.mainTexture = material.GetTexture(MainTextureName).get();
    return slot.facts;
}

}  // namespace Platform::Sdl
