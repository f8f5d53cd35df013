// DesktopKeys: the desktop habits beside the touch controls. Esc opens the menu from the game and closes
// it again, Ctrl+Z or U asks for an undo, Space or N for a new line. Each key presses the button that
// does the same (Button::Press), so every rule of the button applies: a button that cannot be pressed
// now (input blocked while the board executes, the menu button's rule, a bar not on the top view, the
// menu's close button hidden during the rewards animation) ignores its key too.
// Settings (scene references, held weakly): the buttons and the menu view. Depends on MenuView,
// ViewController, GameView and platform/core (Keyboard, Button).
#pragma once

#include "platform/core/SceneRef.h"
#include "platform/core/input/Keyboard.h"

namespace Platform {
class Button;
}

namespace Stackrise {

class MenuView;

class DesktopKeys : public Platform::Behaviour, public Platform::IKeyPressHandler {
public:
    Platform::ComponentRef<Platform::Button> undoButton;
    Platform::ComponentRef<Platform::Button> newLineButton;
    Platform::ComponentRef<Platform::Button> menuButton;
    Platform::ComponentRef<MenuView> menu;

    void OnKeyPress(const Platform::KeyPress& press) override;

private:
    void Escape();
};

}  // namespace Stackrise
