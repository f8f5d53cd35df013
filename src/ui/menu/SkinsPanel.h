// SkinsPanel: the list of skins in the rewards panel — one SkinToggle per skin of the skins controller,
// made from a template under skinsRoot once, when the panel is created. Depends on SkinToggle, skins
// (SkinsController::SkinCount) and platform/core (Templates).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Stackrise {

class SkinToggle;

class SkinsPanel : public Platform::Behaviour {
public:
    Platform::SceneNode* skinsRoot = nullptr;  // own subtree
    std::string skinToggleTemplate;            // template of a node carrying a SkinToggle

    // The toggles made, in skin order.
    [[nodiscard]] const std::vector<SkinToggle*>& Toggles() const { return _toggles; }

protected:
    void Awake() override;

private:
    std::vector<SkinToggle*> _toggles;  // on nodes below skinsRoot
};

}  // namespace Stackrise
