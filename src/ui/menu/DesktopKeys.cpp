// The desktop keys; see DesktopKeys.h.
#include "ui/menu/DesktopKeys.h"

#include "platform/core/ui/Button.h"
#include "ui/menu/MenuView.h"
#include "ui/views/GameView.h"
#include "ui/views/ViewController.h"

namespace Stackrise {
namespace {

// A reference that is unset or whose button is gone yields null, and the key then does nothing.
void Press(const Platform::ComponentRef<Platform::Button>& button) {
    if (Platform::Button* target = button.Get()) target->Press();
}

}  // namespace

// U works with or without Ctrl, while Z needs it; keys not listed are ignored.
void DesktopKeys::OnKeyPress(const Platform::KeyPress& press) {
    using Platform::Key;
    switch (press.key) {
        case Key::Escape:
            Escape();
            break;
        case Key::U:
            Press(undoButton);
            break;
        case Key::Z:
            if (press.ctrl) Press(undoButton);
            break;
        case Key::Space:
        case Key::N:
            Press(newLineButton);
            break;
    }
}

void DesktopKeys::Escape() {
    const ViewController* views = ViewController::Instance();
    const View* top = views != nullptr ? views->TopView() : nullptr;
    MenuView* open = menu.Get();
    // The null test matters: without a menu and without a top view, both pointers would be null
    // and compare equal. With some other view on top, Esc does nothing.
    if (open != nullptr && top == open) {
        if (open->closeButton != nullptr) open->closeButton->Press();
    } else if (dynamic_cast<const GameView*>(top) != nullptr) {
        Press(menuButton);
    }
}

}  // namespace Stackrise
