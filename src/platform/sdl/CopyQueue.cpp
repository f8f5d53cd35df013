// Queued copies and fills; see CopyQueue.h.
#include "platform/sdl/CopyQueue.h"

#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/RasterClock.h"

namespace Platform::Sdl {

void CopyQueue::Fill(const SDL_FRect& target, SDL_Color color, SDL_BlendMode blend) {
    _calls.push_back({nullptr, {}, target, color, blend, SDL_FLIP_NONE});
}

void CopyQueue::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, SDL_Color color,
                     SDL_BlendMode blend, SDL_RendererFlip flip) {
    _calls.push_back({texture, source, target, color, blend, flip});
}

void CopyQueue::Submit() {
    const bool recording = DrawRecording::Recording();
    for (const Call& call : _calls) {
        if (call.texture == nullptr) {
            SDL_SetRenderDrawBlendMode(_renderer, call.blend);
            SDL_SetRenderDrawColor(_renderer, call.color.r, call.color.g, call.color.b, call.color.a);
            {
                RasterClock::Scope raster;
                SDL_RenderFillRectF(_renderer, &call.target);
            }
            if (recording)
                DrawRecording::Add({DrawCall::Op::Fill,
                                    nullptr,
                                    {},
                                    call.target,
                                    call.color,
                                    call.blend,
                                    SDL_FLIP_NONE,
                                    {},
                                    {}});
            continue;
        }
        SDL_SetTextureBlendMode(call.texture, call.blend);
        SDL_SetTextureColorMod(call.texture, call.color.r, call.color.g, call.color.b);
        SDL_SetTextureAlphaMod(call.texture, call.color.a);
        // The flip-free copy takes SDL's plain (scaled) blit; the flipping one goes through its rotation
        // code.
        {
            RasterClock::Scope raster;
            if (call.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(_renderer, call.texture, &call.source, &call.target);
            else
                SDL_RenderCopyExF(_renderer, call.texture, &call.source, &call.target, 0.0, nullptr,
                                  call.flip);
        }
        if (recording)
            DrawRecording::Add({call.flip == SDL_FLIP_NONE ? DrawCall::Op::Copy : DrawCall::Op::CopyFlipped,
                                call.texture,
                                call.source,
                                call.target,
                                call.color,
                                call.blend,
                                call.flip,
                                {},
                                {}});
    }
    _calls.clear();
}

}  // namespace Platform::Sdl
