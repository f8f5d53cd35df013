// MenuPanel: the base of the menu's tab panels (options, score sheet, statistics, rewards). A panel is a
// component on the node the menu shows and hides; its titleKey is the localization key of the title
// the menu shows while the panel is active. Depends on platform/core (Behaviour).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Stackrise {

// One tab panel of the menu.
class MenuPanel : public Platform::Behaviour {
public:
    std::string titleKey;  // localization key of the panel's title
};

}  // namespace Stackrise
