// The baked copies' bookkeeping for one frame of copies, without their pixels: 32 requests drawn the same
// way every frame (baked from the second) and 200 passing ones (sizes never seen again, as an animation
// makes them), all aimed outside a small software target so SDL culls the copies and what is timed is
// the cache: its look-ups, the sightings of passing requests and the end-of-frame sweep (every 16th
// frame). Time is per frame; the counter is the entries its table holds at the end.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <vector>

#include "platform/sdl/ScaledCopyCache.h"

namespace {

void BM_CopyCacheFrame(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
    const std::vector<Uint32> pixels(16 * 16, 0xFF336699u);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), 16 * 4);
    constexpr int Steady = 32;
    constexpr int Passing = 200;
    const auto copy = [picture](Platform::Sdl::ScaledCopyCache& copies, SDL_Color color, float width) {
        copies.Copy({picture, {0, 0, 16, 16}, color, SDL_BLENDMODE_BLEND, SDL_FLIP_NONE},
                    SDL_FRect{100, 0, width, 24});
    };
    {
        Platform::Sdl::ScaledCopyCache copies(renderer);
        int frame = 0;
        for (auto _ : state) {
            for (int i = 0; i < Steady; ++i) copy(copies, {255, 255, 255, 255}, static_cast<float>(20 + i));
            for (int i = 0; i < Passing; ++i)
                copy(copies, {255, 200, 100, 255}, static_cast<float>(20 + (frame * Passing + i) % 4000));
            copies.EndFrame();
            ++frame;
        }
        state.counters["table_entries"] = static_cast<double>(copies.Size());
    }
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace

BENCHMARK(BM_CopyCacheFrame)->Unit(benchmark::kMicrosecond);
