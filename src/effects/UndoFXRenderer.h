// UndoFXRenderer: draws UndoFX as the full-screen pass "UndoFX" of the post-processing chain, with the
// shader "FX/ScreenUndoFX": Render writes "_Magnitude" (the blend) and "_DispTex" (the displacement
// texture) into the pass's material, and the backend runs the pass (one full-screen pass, pass 0, from the
// frame drawn so far to the screen) while it is switched on. The pass is registered on first use; a
// renderer switched off leaves the picture untouched.
// Depends on UndoFX.h and platform/core (post-processing passes, materials).
#pragma once

#include <string>

#include "effects/UndoFX.h"

namespace Platform {
struct PostProcessPass;
}

namespace Stackrise {

// The renderer of the undo distortion.
class UndoFXRenderer {
public:
    static constexpr const char* kShaderName = "FX/ScreenUndoFX";
    static constexpr const char* kPassName = "UndoFX";
    static constexpr const char* kMagnitude = "_Magnitude";  // float: the distortion's strength
    static constexpr const char* kDispTex = "_DispTex";      // texture: the displacement

    explicit UndoFXRenderer(std::string passName = kPassName) : _passName(std::move(passName)) {}

    // Writes the settings into the pass's material (registering the pass, switched off, when needed).
    void Render(const UndoFX& settings);
    // Switches the pass on or off.
    void SetEnabled(bool enabled);
    // True while the pass exists and is switched on.
    [[nodiscard]] bool IsEnabled() const;
    [[nodiscard]] const std::string& PassName() const { return _passName; }

private:
    Platform::PostProcessPass& Pass();

    std::string _passName;
};

}  // namespace Stackrise
