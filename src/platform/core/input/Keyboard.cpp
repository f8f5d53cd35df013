// Delivering key presses; see Keyboard.h.
#include "platform/core/input/Keyboard.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Platform {

void Keyboard::Press(const KeyPress& press) {
    // A snapshot: a handler may open or close what other handlers live on.
    for (IKeyPressHandler* handler : Engine::ActiveScene().FindObjectsImplementing<IKeyPressHandler>())
        handler->OnKeyPress(press);
}

}  // namespace Platform
