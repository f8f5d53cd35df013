// UndoFX: the settings of the undo screen distortion — its strength (blend) and its displacement texture
// (DisTex) — and UndoFXProfile, the screen-effect profile that carries them into the scene. The settings
// are plain values: UndoFXRenderer writes them into the full-screen pass when it draws.
// Depends on platform/core (textures).
#pragma once

#include <memory>

#include "platform/core/render/Texture.h"

namespace Stackrise {

// Parameters of the undo distortion pass.
struct UndoFX {
    static constexpr float kDefaultBlend = 0.5f;  // 0..1: 1 shifts the picture by the pass's full reach

    float blend = kDefaultBlend;                // strength of the distortion
    std::shared_ptr<Platform::Texture> DisTex;  // displacement: red/green around 0.5 push x/y; none: waves
};

// A screen-effect profile: the settings the scene hands to ActivateOnUndo.
struct UndoFXProfile {
    UndoFX undoFX;
};

}  // namespace Stackrise
