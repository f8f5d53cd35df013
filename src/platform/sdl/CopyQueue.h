// CopyQueue: the copies and fills of a stretch of drawing, held until the renderer flushes and then
// made one after the other. Preparing a sprite (its picture, matrix, colours, quad) between two of SDL's
// blits found the caches emptied by the blit each time; queued, the preparing runs in one warm loop and
// the submitting loop only makes each call. Each copy keeps the blend mode and the colour and alpha
// modulation it was queued with and goes through the baked-copy cache (ScaledCopyCache), which sets that
// state as it draws, so calls sharing a texture cannot see each other's state; a fill sets the renderer's
// draw state where it differs from the fill before it. A texture held here must stay alive until Submit (the renderer flushes before anything is
// evicted or the render target changes). While a draw recording runs, each call keeps the label it was
// queued under.
// Depends on SDL2, ScaledCopyCache, RasterClock, DrawRecording.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/ScaledCopyCache.h"

namespace Platform::Sdl {

// Copies and fills waiting for the next Submit, in the order they were queued.
class CopyQueue {
public:
    CopyQueue(SDL_Renderer* renderer, ScaledCopyCache& copies) : _renderer(renderer), _copies(copies) {
        _calls.reserve(512);
    }

    // A rectangle of one colour.
    void Fill(const SDL_FRect& target, SDL_Color color, SDL_BlendMode blend) {
        ScaledCopyCache::Request fill;
        fill.color = color;
        fill.blend = blend;
        Copy(fill, target);
    }
    // A copy as the baked-copy cache takes it (request.texture must not be nullptr). Inline: a frame
    // queues a few hundred, and the request is then written straight into the queue's storage instead of
    // being read back from the caller's stack just after it was written field by field.
    void Copy(const ScaledCopyCache::Request& request, const SDL_FRect& target) {
        _calls.push_back({request, target, DrawRecording::CurrentLabel()});
    }
    // Makes the queued calls on the current target, in order (each on the raster clock, and recorded
    // while a recording is on), and empties the queue.
    void Submit();
    [[nodiscard]] bool Empty() const { return _calls.empty(); }

private:
    struct Call {
        ScaledCopyCache::Request request;  // texture nullptr: a fill of request.color, request.blend
        SDL_FRect target;
        const char* what;  // the recording's label when queued
    };

    SDL_Renderer* _renderer;
    ScaledCopyCache& _copies;
    std::vector<Call> _calls;
};

}  // namespace Platform::Sdl
