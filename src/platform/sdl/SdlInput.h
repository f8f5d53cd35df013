// SdlInput: drains SDL's event queue once per frame (from the engine's input hook). Pointer input goes to
// the core PointerRouter in canvas reference pixels through the display's Viewport, the same mapping
// the drawing uses: the left mouse button plays one finger (pointer id −1; no hover without a press),
// touches keep one pointer id per finger. Window size and density changes refresh the display; minimise
// and the app going to the background (will or did enter) pause the application, restore and foreground
// resume it (a second pause or resume does nothing); focus loss releases every pointer without clicks;
// closing the window, SDL_QUIT and the app being terminated quit. The game's keys (Esc, Space, N, U, Z with
// or without Control) go to the core Keyboard; F11 switches the window between full screen (the
// desktop's size) and windowed. A render-device reset calls onDeviceReset so lost
// textures are made again. Depends on SDL2, Display.h, input/PointerRouter.h, Application.h.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

namespace Platform::Sdl {

class Display;

// The SDL event pump of the engine.
class SdlInput {
public:
    explicit SdlInput(Display& display) : _display(display) {}

    // Handles every queued event.
    void Poll();
    // Handles one event (tests feed events directly).
    void Handle(const SDL_Event& event);

    std::function<void()> onDeviceReset;

private:
    void HandleKey(const SDL_KeyboardEvent& event);
    void ToggleFullScreen();
    int FingerPointer(SDL_FingerID finger, bool release);

    Display& _display;
    std::map<SDL_FingerID, int> _fingers;  // SDL finger → router pointer id (0 and up)
};

}  // namespace Platform::Sdl
