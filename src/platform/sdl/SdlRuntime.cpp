// Starting and stopping the SDL libraries; see SdlRuntime.h.
#include "platform/sdl/SdlRuntime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/HeapPolicy.h"

namespace Platform::Sdl {

SdlRuntime::SdlRuntime(Options options) {
    (void)ApplyHeapPolicy();  // before the pictures: their releases must not stall a frame
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Linear filtering for scaled textures (sprites, the scene target of full-screen passes).
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The game runs in a desktop window; it must not stop the screensaver nor minimise on focus loss.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    _subsystems =
        SDL_INIT_EVENTS | (options.video ? SDL_INIT_VIDEO : 0u) | (options.audio ? SDL_INIT_AUDIO : 0u);
    if (SDL_InitSubSystem(_subsystems) != 0) {
        const std::string error = SDL_GetError();
        _subsystems = 0;
        throw std::runtime_error("SDL_Init failed: " + error);
    }
    if (TTF_Init() != 0) {
        const std::string error = TTF_GetError();
        SDL_QuitSubSystem(_subsystems);
        throw std::runtime_error("TTF_Init failed: " + error);
    }
    _ttf = true;
    _image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;  // PNG writing works without it; reading needs it
}

SdlRuntime::~SdlRuntime() {
    if (_image) IMG_Quit();
    if (_ttf) TTF_Quit();
    if (_subsystems != 0) SDL_QuitSubSystem(_subsystems);
}

}  // namespace Platform::Sdl
