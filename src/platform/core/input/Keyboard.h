// Keyboard: the desktop keys the game answers to, as the platform's backend reports them. A press goes
// to every active and enabled component implementing IKeyPressHandler, in scene order, during the
// input phase of the frame (the backend's event pump). Only the keys the game uses are named; the
// backend drops the others. Depends on Scene (the lookup of handlers) and Engine.
#pragma once

namespace Platform {

// The keys the game uses.
enum class Key { Escape, Space, N, U, Z };

// One key going down (auto-repeats are not reported).
struct KeyPress {
    Key key = Key::Escape;
    bool ctrl = false;  // a Control key was held
};

// A component that answers key presses.
class IKeyPressHandler {
public:
    virtual ~IKeyPressHandler() = default;
    virtual void OnKeyPress(const KeyPress& press) = 0;
};

class Keyboard {
public:
    Keyboard() = delete;

    // Delivers a press to the scene's handlers.
    static void Press(const KeyPress& press);
};

}  // namespace Platform
