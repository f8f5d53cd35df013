// RestartButton: the in-game new-line button. Use asks the turn driver for a new line
// (PressNewLineButtonEvent), which it answers only while the board takes input. Depends on the event
// service and platform/core (Behaviour).
#pragma once

#include "platform/core/Component.h"

namespace Stackrise {

class RestartButton : public Platform::Behaviour {
public:
    static void Use();
};

}  // namespace Stackrise
