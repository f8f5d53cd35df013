// The skins list; see SkinsPanel.h.
#include "ui/menu/SkinsPanel.h"

#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"
#include "skins/SkinsController.h"
#include "ui/menu/SkinToggle.h"

namespace Stackrise {

// Builds the toggles in ascending skin number, so a toggle's index in _toggles equals its skinId.
// The first node that cannot be made, or that carries no SkinToggle, ends the loop and leaves the
// list shorter than the skin count.
void SkinsPanel::Awake() {
    if (skinsRoot == nullptr) return;
    const int32_t count = SkinsController::SkinCount();
    for (int32_t number = 0; number < count; ++number) {
        Platform::SceneNode* node = Platform::Templates::Instantiate(skinToggleTemplate, skinsRoot);
        auto* toggle = node != nullptr ? node->GetComponentInChildren<SkinToggle>(true) : nullptr;
        if (toggle == nullptr) return;  // the registry logged an unknown template
        toggle->Init(number);
        _toggles.push_back(toggle);
    }
}

}  // namespace Stackrise
