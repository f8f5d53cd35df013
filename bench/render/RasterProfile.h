// RasterProfile: where SDL's rasteriser spends a frame, call by call. Recorded frames (DrawRecording)
// are replayed one call at a time, each call timed alone (the fastest of a few replays, so other load on
// the machine counts as little as it can), and summed by kind: what the call drew (the renderer's label),
// the SDL operation and the state that picks SDL's pixel loop (blend mode, colour modulation, a scaled or
// flipped copy). The table gives each kind's time and pixels per frame, and the calls that cost most.
// Depends on SDL2, platform/sdl/DrawRecording.h.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sdl/DrawRecording.h"

namespace RenderBench {

// The per-kind sums of the frames given so far.
class RasterProfile {
public:
    // Replays the frame's calls in order on the renderer, timing each one (the minimum of repeats).
    void AddFrame(SDL_Renderer* renderer, const std::vector<Platform::Sdl::DrawCall>& calls, int repeats);
    // A Markdown table of the kinds by time per frame, largest first, and the costliest single calls.
    [[nodiscard]] std::string Table(int worstCalls = 8) const;
    [[nodiscard]] double MillisecondsPerFrame() const;

    // The kind of a call: "ui image: copy, blend, modulated, scaled".
    [[nodiscard]] static std::string KindOf(const Platform::Sdl::DrawCall& call);
    // The pixels a call covers on its target (its target rectangle, or its triangles' area).
    [[nodiscard]] static double PixelsOf(const Platform::Sdl::DrawCall& call);

private:
    struct Sum {
        double seconds = 0.0;
        double pixels = 0.0;
        long calls = 0;
    };
    struct Costly {
        double seconds = 0.0;
        std::string kind;
        std::string where;
    };
    std::map<std::string, Sum> _kinds;
    std::vector<Costly> _costliest;
    int _frames = 0;
};

}  // namespace RenderBench
