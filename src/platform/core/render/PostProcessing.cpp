// The full-screen pass registry; see PostProcessing.h.
#include "platform/core/render/PostProcessing.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace Platform {
namespace {

// Keeps the full-screen passes in one function-local list that the static methods read and change.
// Register appends a pass or gives the one already bearing the name a new shader, and Find's
// linear search also serves SetEnabled. Passes are held by unique_ptr, so a growing list leaves
// earlier pointers valid until Remove, Clear or an engine reset destroys the pass.
std::vector<std::unique_ptr<PostProcessPass>>& Registry() {
    static std::vector<std::unique_ptr<PostProcessPass>> passes;
    static const int resetHandler = Engine::AddResetHandler([] { passes.clear(); });
    (void)resetHandler;
    return passes;
}

}  // namespace

PostProcessPass& PostProcessing::Register(std::string name, std::string shaderName) {
    if (PostProcessPass* existing = Find(name)) {
        existing->material->SetShaderName(std::move(shaderName));
        return *existing;
    }
    auto pass = std::make_unique<PostProcessPass>();
    // The material needs the name before the next line moves it away.
    pass->material = Material::Create(std::move(shaderName), name);
    pass->name = std::move(name);
    Registry().push_back(std::move(pass));
    return *Registry().back();
}

PostProcessPass* PostProcessing::Find(std::string_view name) {
    for (const auto& pass : Registry()) {
        if (pass->name == name) return pass.get();
    }
    return nullptr;
}

bool PostProcessing::SetEnabled(std::string_view name, bool enabled) {
    PostProcessPass* pass = Find(name);
    if (pass == nullptr) return false;
    pass->enabled = enabled;
    return true;
}

bool PostProcessing::Remove(std::string_view name) {
    // Erasing keeps the remaining passes in order; pointers to the removed pass dangle.
    return std::erase_if(Registry(), [name](const auto& pass) { return pass->name == name; }) > 0;
}

std::vector<PostProcessPass*> PostProcessing::Passes() {
    std::vector<PostProcessPass*> passes;
    for (const auto& pass : Registry()) passes.push_back(pass.get());
    return passes;
}

void PostProcessing::Clear() {
    Registry().clear();
}

}  // namespace Platform
