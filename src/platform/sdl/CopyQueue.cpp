// Queued copies and fills; see CopyQueue.h.
#include "platform/sdl/CopyQueue.h"

#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/RasterClock.h"

namespace Platform::Sdl {

void CopyQueue::Submit() {
    if (_calls.empty()) return;
    const bool recording = DrawRecording::Recording();
    const char* label = DrawRecording::CurrentLabel();
    // The renderer's draw colour and blend mode serve the fills only (the copies and their bakes leave
    // them as they were), so a fill like the one before it sets nothing. Unknown at the start: the
    // renderer's other drawing sets them between flushes.
    bool stateKnown = false;
    SDL_Color drawColor{};
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    for (const Call& call : _calls) {
        if (recording) DrawRecording::Drawing(call.what);
        if (call.request.texture != nullptr) {
            _copies.Copy(call.request, call.target);  // timed and recorded there
            continue;
        }
        const SDL_Color color = call.request.color;
        if (!stateKnown || call.request.blend != drawBlend) SDL_SetRenderDrawBlendMode(_renderer, call.request.blend);
        if (!stateKnown || color.r != drawColor.r || color.g != drawColor.g || color.b != drawColor.b ||
            color.a != drawColor.a)
            SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        stateKnown = true;
        drawColor = color;
        drawBlend = call.request.blend;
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
