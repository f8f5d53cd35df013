// OpenMenuButton: the in-game menu button. It can be pressed exactly while the board takes input
// (InputBlockEvent false), so the menu never opens while a turn or an undo runs; OpenMenu opens the
// menu in its options mode. Depends on IMenuOpener, the event service and platform/core (Button).
#pragma once

#include "platform/core/Component.h"

namespace Nuvik::EventsService {
class InputBlockEvent;
}

namespace Platform {
class Button;
}

namespace Stackrise {

class OpenMenuButton : public Platform::Behaviour {
public:
    Platform::Button* button = nullptr;  // own node or subtree

    // Opens the menu over the game in its options mode.
    void OpenMenu();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleInputBlockEvent(Nuvik::EventsService::InputBlockEvent& evt);
};

}  // namespace Stackrise
