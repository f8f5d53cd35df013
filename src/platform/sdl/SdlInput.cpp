// The SDL event pump; see SdlInput.h.
#include "platform/sdl/SdlInput.h"

#include "platform/core/Application.h"
#include "platform/core/input/Keyboard.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/sdl/Display.h"

namespace Platform::Sdl {

// Events are handled in queue order, so a pointer's down reaches the router before its moves and
// its up. The loop runs until the queue is empty, so an event pushed while another is handled is
// taken in the same call.
void SdlInput::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
}

// Finds the pointer id of a finger, giving it one on first sight whatever the phase, so a move or
// up without a known down still gets a valid id. With release set the entry is dropped and its id
// is free for the next finger.
int SdlInput::FingerPointer(SDL_FingerID finger, bool release) {
    auto found = _fingers.find(finger);
    if (found == _fingers.end()) {
        // The lowest id no held finger uses, so ids stay small.
        int id = 0;
        // With ids 0 and 2 held, 0 is taken, 1 is not, and the break leaves id at 1 before the
        // loop's increment could skip it. With no finger held the first pass ends at 0.
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (const auto& [sdlFinger, pointer] : _fingers) taken = taken || pointer == id;
            if (!taken) break;
        }
        found = _fingers.emplace(finger, id).first;
    }
    // Copied first, as the erase invalidates the iterator.
    const int pointer = found->second;
    if (release) _fingers.erase(found);
    return pointer;
}

namespace {

// The game's keys; none for the others.
bool GameKey(SDL_Keycode code, Key& key) {
    // On false key stays unset, so the caller may read it only after true.
    switch (code) {
        case SDLK_ESCAPE: key = Key::Escape; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        case SDLK_n: key = Key::N; return true;
        case SDLK_u: key = Key::U; return true;
        case SDLK_z: key = Key::Z; return true;
        default: return false;
    }
}

}  // namespace

void SdlInput::ToggleFullScreen() {
    SDL_Window* window = _display.Window();
    if (window == nullptr) return;  // offscreen: nothing to show full screen
    // Asks the window itself instead of keeping a flag. The desktop constant includes the plain
    // full-screen bit, so either mode counts as full.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Done at once, without waiting for the window event that follows in the queue.
    _display.Refresh();
}

void SdlInput::HandleKey(const SDL_KeyboardEvent& event) {
    if (event.repeat != 0) return;  // a held key is one press
    if (event.keysym.sym == SDLK_F11) {
        ToggleFullScreen();
        return;
    }
    Key key;
    // The keycode follows the keyboard layout, unlike a scancode. KMOD_CTRL matches the left and
    // the right Control key.
    if (GameKey(event.keysym.sym, key)) Keyboard::Press({key, (event.keysym.mod & KMOD_CTRL) != 0});
}

void SdlInput::Handle(const SDL_Event& event) {
    const Viewport& viewport = _display.GetViewport();
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            Application::Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Application::Pause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::Resume();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Calling an empty std::function throws, so an unset callback is skipped.
            if (onDeviceReset) onDeviceReset();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::Pause();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Application::Resume();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The button may be let go over another window, and its up would then not
                    // arrive here. Finger ids stay in _fingers until each finger's own up.
                    PointerRouter::CancelAll();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    // Not only through the SDL_QUIT of the last window: the window's close is the quit.
                    Application::Quit();
                    break;
                default:
                    break;
            }
            // Any window change may change the drawable size (resize, HiDPI, another display).
            _display.Refresh();
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events under this id; without the test one touch
            // would act as two pointers.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            PointerRouter::Handle({event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                   PointerEventData::MousePointerId,
                                   viewport.WindowToCanvas({static_cast<float>(event.button.x),
                                                            static_cast<float>(event.button.y)})});
            break;
        case SDL_MOUSEMOTION:
            // For motion, state is a mask of the held buttons, not a single button number.
            if (event.motion.which == SDL_TOUCH_MOUSEID || (event.motion.state & SDL_BUTTON_LMASK) == 0)
                break;
            PointerRouter::Move(PointerEventData::MousePointerId,
                                viewport.WindowToCanvas({static_cast<float>(event.motion.x),
                                                         static_cast<float>(event.motion.y)}));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
            // An up still gets the id its down had, although the finger is forgotten here.
            const int pointer = FingerPointer(event.tfinger.fingerId, phase == PointerPhase::Up);
            // SDL gives touch positions as fractions of the window, 0.5 being its middle, so they
            // need another mapping than the mouse's window coordinates.
            PointerRouter::Handle(
                {phase, pointer, viewport.NormalizedToCanvas({event.tfinger.x, event.tfinger.y})});
            break;
        }
        // Key releases end here too: the Keyboard hears of presses only.
        default:
            break;
    }
}

}  // namespace Platform::Sdl
