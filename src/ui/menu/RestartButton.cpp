// The in-game new-line button; see RestartButton.h.
#include "ui/menu/RestartButton.h"

#include "events/EventDispatcher.h"
#include "events/InputEvents.h"

namespace Stackrise {

void RestartButton::Use() {
    Nuvik::EventsService::EventDispatcher::Raise(Nuvik::EventsService::PressNewLineButtonEvent());
}

}  // namespace Stackrise
