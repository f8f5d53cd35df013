// ISkinApplier: how the game state asks for a skin to be applied. The skins controller, a layer above,
// implements it; DataCenter and PlayerData find it in the scene (Scene::FindFirstObjectImplementing,
// which wakes it first if needed). Standard library only.
#pragma once

#include <cstdint>

namespace Stackrise {

// Loads and applies a skin by number.
class ISkinApplier {
public:
    virtual ~ISkinApplier() = default;
    // Loads and applies skin number skinId (0 to the number of skins - 1).
    virtual void SetSkin(int32_t skinId) = 0;
};

}  // namespace Stackrise
