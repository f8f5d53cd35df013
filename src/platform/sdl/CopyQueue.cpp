// Queued copies and fills; see CopyQueue.h.
#include "platform/sdl/CopyQueue.h"

#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/RasterClock.h"

namespace Platform::Sdl {

void CopyQueue::Submit() {
    if (_calls.empty()) return;
    const bool recording = DrawRecording::Recording();
    const char* label = DrawRecording::CurrentLabel();
    for (const Call& call : _calls) {
        if (recording) DrawRecording::Drawing(call.what);
        if (call.request.texture != nullptr) {
            _copies.Copy(call.request, call.target);  // timed and recorded there
            continue;
        }
        const SDL_Color color = call.request.color;
        SDL_SetRenderDrawBlendMode(_renderer, call.request.blend);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        {
            RasterClock::Scope raster;
            SDL_RenderFillRectF(_renderer, &call.target);
        }
        if (recording)
            DrawRecording::Add({DrawCall::Op::Fill, nullptr, {}, call.target, color, call.request.blend, SDL_FLIP_NONE,
                                {}, {}});
    }
    if (recording) DrawRecording::Drawing(label);
    _calls.clear();
}

}  // namespace Platform::Sdl
