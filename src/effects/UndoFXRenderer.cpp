// UndoFXRenderer: the undo distortion's parameters written into its full-screen pass.
#include "effects/UndoFXRenderer.h"

#include "platform/core/render/Material.h"
#include "platform/core/render/PostProcessing.h"

namespace Stackrise {

Platform::PostProcessPass& UndoFXRenderer::Pass() {
    if (Platform::PostProcessPass* pass = Platform::PostProcessing::Find(_passName)) return *pass;
    return Platform::PostProcessing::Register(_passName, kShaderName);
}

void UndoFXRenderer::Render(const UndoFX& settings) {
    Platform::Material& material = *Pass().material;
    material.SetFloat(kMagnitude, settings.blend);
    material.SetTexture(kDispTex, settings.DisTex);
}

void UndoFXRenderer::SetEnabled(bool enabled) {
    Pass();  // a pass cleared by an engine reset comes back before it is switched
    Platform::PostProcessing::SetEnabled(_passName, enabled);
}

bool UndoFXRenderer::IsEnabled() const {
    const Platform::PostProcessPass* pass = Platform::PostProcessing::Find(_passName);
    return pass != nullptr && pass->enabled;
}

}  // namespace Stackrise
