// RendererKind: whether an SDL renderer is SDL's software one, for the drawing that differs there (the
// software rasteriser pays for what a GPU does for nothing: scaled and modulated copies, clears).
// Depends on SDL2.
#pragma once

#include <SDL.h>

namespace Platform::Sdl {

[[nodiscard]] inline bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace Platform::Sdl
