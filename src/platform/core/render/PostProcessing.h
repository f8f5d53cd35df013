// PostProcessing: the registry of full-screen passes the backend runs after drawing the scene, in order
// of registration — each a name, the shader that draws it (e.g. "FX/ScreenUndoFX"), an enabled switch
// and a material holding its parameters. Components register their pass when created and switch it on
// and off. Engine::Reset empties the registry. Depends on Material.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/render/Material.h"

namespace Platform {

// One full-screen pass.
struct PostProcessPass {
    std::string name;
    bool enabled = false;
    std::shared_ptr<Material> material;  // its shader name is the pass's shader
};

// Process-wide list of full-screen passes.
class PostProcessing {
public:
    // Adds a disabled pass drawn by shaderName, or returns the existing pass of that name (its shader is
    // set to shaderName).
    static PostProcessPass& Register(std::string name, std::string shaderName);
    // nullptr when there is no pass of that name.
    [[nodiscard]] static PostProcessPass* Find(std::string_view name);
    // Switches a pass; returns false (and does nothing) when there is no pass of that name.
    static bool SetEnabled(std::string_view name, bool enabled);
    static bool Remove(std::string_view name);
    // Every pass in order (enabled or not).
    [[nodiscard]] static std::vector<PostProcessPass*> Passes();
    static void Clear();
};

}  // namespace Platform
