// RasterClock: the time spent inside SDL's pixel work this frame — the draw calls that rasterise
// (geometry, copies, fills, clears; the software renderer draws them at once, unbatched) and Present.
// Everything else the frame does (updates, tasks, events, and the scene walk that builds vertices and
// picks textures) is game CPU. A Scope around each rasterising SDL call adds its time; the platform
// takes the sum once per frame. Main thread only.
//
//   { RasterClock::Scope raster; SDL_RenderGeometry(...); }
//   const double rasterSeconds = RasterClock::Take();
//
// A frame makes a few hundred such calls, so the clock must cost little: on x86 a Scope reads the
// processor's time-stamp counter (a few nanoseconds, where a steady_clock read costs 40-50 ns in a
// virtual machine, half of it counted as game CPU), and Take converts the summed ticks with the rate
// measured against steady_clock over the clock's whole life so far. Elsewhere it reads steady_clock.
// Depends on the standard library only.
#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define STACKRISE_RASTER_CLOCK_TSC 1
#endif

namespace Platform::Sdl {

// The accumulated rasterisation time of the current frame.
class RasterClock {
public:
    // Adds the time from its construction to its destruction.
    class Scope {
    public:
        Scope() : _start(Ticks()) {}
        ~Scope() { Accumulated() += Ticks() - _start; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::uint64_t _start;
    };

    // The seconds accumulated since the last Take, and starts again from zero.
    static double Take() {
        const std::uint64_t ticks = Accumulated();
        Accumulated() = 0;
        return static_cast<double>(ticks) * SecondsPerTick();
    }

private:
    static std::uint64_t& Accumulated() {
        static std::uint64_t total = 0;
        return total;
    }

#ifdef STACKRISE_RASTER_CLOCK_TSC
    static std::uint64_t Ticks() { return __rdtsc(); }

    // The counter's rate, from the ticks and the steady time since the first call (the platform's first
    // Take, after the loading frame, only starts the clock; by the next frame's, 10 ms or more have
    // passed: a rate good to well under a per mille).
    static double SecondsPerTick() {
        struct Origin {
            std::chrono::steady_clock::time_point time = std::chrono::steady_clock::now();
            std::uint64_t ticks = __rdtsc();
        };
        static const Origin origin;
        const std::uint64_t ticks = __rdtsc() - origin.ticks;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - origin.time).count();
        constexpr double AssumedRate = 1e-9;  // seconds per tick before any time has passed (1 GHz)
        return ticks > 0 && seconds > 0.0 ? seconds / static_cast<double>(ticks) : AssumedRate;
    }
#else
    static std::uint64_t Ticks() {
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    static double SecondsPerTick() {
        using Period = std::chrono::steady_clock::period;
        return static_cast<double>(Period::num) / static_cast<double>(Period::den);
    }
#endif
};

}  // namespace Platform::Sdl
