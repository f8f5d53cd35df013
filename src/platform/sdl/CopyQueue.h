// CopyQueue: the copies and fills of a stretch of drawing, held until the renderer flushes and then
// made one after the other. Preparing a sprite (its picture, matrix, colours, quad) between two of SDL's
// blits found the caches emptied by the blit each time; queued, the preparing runs in one warm loop and
// the submitting loop only sets each call's state and makes it. Each call keeps the blend mode and the
// colour and alpha modulation it was queued with, and sets them on its texture (or the renderer's draw
// state, for a fill) as it is made, so calls sharing a texture cannot see each other's state. A texture
// held here must stay alive until Submit (the renderer flushes before anything is evicted).
// Depends on SDL2, RasterClock, DrawRecording.
#pragma once

#include <SDL.h>

#include <vector>

namespace Platform::Sdl {

// Copies and fills waiting for the next Submit, in the order they were queued.
class CopyQueue {
public:
    explicit CopyQueue(SDL_Renderer* renderer) : _renderer(renderer) { _calls.reserve(512); }

    // A rectangle of one colour.
    void Fill(const SDL_FRect& target, SDL_Color color, SDL_BlendMode blend);
    // A texture's source rectangle onto target, modulated by color, flipped as asked.
    void Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& target, SDL_Color color,
              SDL_BlendMode blend, SDL_RendererFlip flip);
    // Makes the queued calls on the current target, in order (each on the raster clock, and recorded
    // while a recording is on), and empties the queue.
    void Submit();
    [[nodiscard]] bool Empty() const { return _calls.empty(); }

private:
    struct Call {
        SDL_Texture* texture;  // nullptr: a fill
        SDL_Rect source;
        SDL_FRect target;
        SDL_Color color;
        SDL_BlendMode blend;
        SDL_RendererFlip flip;
    };

    SDL_Renderer* _renderer;
    std::vector<Call> _calls;
};

}  // namespace Platform::Sdl
