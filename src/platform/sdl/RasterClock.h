// RasterClock: the time spent inside SDL's pixel work this frame — the draw calls that rasterise
// (geometry, copies, fills, clears; the software renderer draws them at once, unbatched) and Present.
// Everything else the frame does (updates, tasks, events, and the scene walk that builds vertices and
// picks textures) is game CPU. A Scope around each rasterising SDL call adds its time; the platform
// takes the sum once per frame. Main thread only; the clock costs two steady_clock reads per call.
//
//   { RasterClock::Scope raster; SDL_RenderGeometry(...); }
//   const double rasterSeconds = RasterClock::Take();
// Depends on the standard library only.
#pragma once

#include <chrono>

namespace Platform::Sdl {

// The accumulated rasterisation time of the current frame.
class RasterClock {
public:
    // Adds the time from its construction to its destruction.
    class Scope {
    public:
        Scope() : _start(std::chrono::steady_clock::now()) {}
        ~Scope() { Accumulated() += std::chrono::steady_clock::now() - _start; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::chrono::steady_clock::time_point _start;
    };

    // The seconds accumulated since the last Take, and starts again from zero.
    static double Take() {
        const double seconds = std::chrono::duration<double>(Accumulated()).count();
        Accumulated() = {};
        return seconds;
    }

private:
    static std::chrono::steady_clock::duration& Accumulated() {
        static std::chrono::steady_clock::duration total{};
        return total;
    }
};

}  // namespace Platform::Sdl
