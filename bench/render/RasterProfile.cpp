// Per-call raster profile of recorded frames; see RasterProfile.h.
#include "RasterProfile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace RenderBench {
namespace {

using Platform::Sdl::DrawCall;
using Clock = std::chrono::steady_clock;

// The name becomes part of a kind's key in KindOf, so modes that reach the default share one row
// per label and operation.
const char* BlendName(SDL_BlendMode blend) {
    switch (blend) {
        case SDL_BLENDMODE_NONE: return "opaque";
        case SDL_BLENDMODE_BLEND: return "blend";
        case SDL_BLENDMODE_ADD: return "add";
        default: return "other blend";
    }
}

const char* OpName(DrawCall::Op op) {
    switch (op) {
        case DrawCall::Op::Clear: return "clear";
        case DrawCall::Op::Fill: return "fill";
        case DrawCall::Op::Copy: return "copy";
        case DrawCall::Op::CopyFlipped: return "flipped copy";
        case DrawCall::Op::Geometry: return "geometry";
        case DrawCall::Op::Target: return "target";
    }
    // Reached only when op holds a value outside the cases above.
    return "?";
}

// Opaque white multiplies a copy's pixels by one, so any other colour or alpha counts as
// modulation.
bool Modulated(const DrawCall& call) {
    const SDL_Color c = call.color;
    return c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
}

// A 24.7 wide target of a 24 wide source truncates to 24 and so counts as unscaled.
bool Scaled(const DrawCall& call) {
    // SDL's software renderer truncates a float target's size to whole pixels.
    return static_cast<int>(call.target.w) != call.source.w || static_cast<int>(call.target.h) != call.source.h;
}

// The format may use up to four floating-point conversions, since every argument is a double;
// unused ones are ignored. Text past 255 characters is cut.
std::string Format(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

}  // namespace

std::string RasterProfile::KindOf(const DrawCall& call) {
    // The null test comes first, because a std::string must not be built from a null pointer.
    std::string kind = std::string(call.what != nullptr && *call.what ? call.what : "?") + ": " + OpName(call.op);
    if (call.op == DrawCall::Op::Clear) return kind;
    kind += std::string(", ") + BlendName(call.blend);
    const bool copy = call.op == DrawCall::Op::Copy || call.op == DrawCall::Op::CopyFlipped;
    if (copy && Modulated(call)) kind += ", modulated";
    if (copy && Scaled(call)) kind += ", scaled";
    return kind;
}

// Clipping is not taken into account, and overlapping triangles each count in full.
double RasterProfile::PixelsOf(const DrawCall& call) {
    if (call.op == DrawCall::Op::Geometry) {
        double area = 0.0;
        // The bound i + 2 skips an incomplete triangle at the end of the indices.
        for (std::size_t i = 0; i + 2 < call.indices.size(); i += 3) {
            const SDL_FPoint a = call.vertices[static_cast<std::size_t>(call.indices[i])].position;
            const SDL_FPoint b = call.vertices[static_cast<std::size_t>(call.indices[i + 1])].position;
            const SDL_FPoint c = call.vertices[static_cast<std::size_t>(call.indices[i + 2])].position;
            // Half the absolute cross product of two edges, so winding does not matter: (0,0),
            // (10,0), (0,4) gives |10 * 4 - 0 * 0| * 0.5 = 20.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
        }
        return area;
    }
    return static_cast<double>(call.target.w) * static_cast<double>(call.target.h);
}

void RasterProfile::AddFrame(SDL_Renderer* renderer, const std::vector<DrawCall>& calls, int repeats) {
    for (const DrawCall& call : calls) {
        // Target changes are replayed once so that later calls draw where they did in the frame,
        // but they enter neither the times nor the call counts.
        if (call.op == DrawCall::Op::Target) {
            Platform::Sdl::DrawRecording::ReplayOne(renderer, call);
            continue;
        }
        double best = 1e9;
        // At least one replay runs even when repeats is zero or negative, otherwise the starting
        // value of best would be added as a time.
        for (int i = 0; i < std::max(repeats, 1); ++i) {
            const auto start = Clock::now();
            Platform::Sdl::DrawRecording::ReplayOne(renderer, call);
            best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        }
        const std::string kind = KindOf(call);
        Sum& sum = _kinds[kind];
        sum.seconds += best;
        sum.pixels += PixelsOf(call);
        ++sum.calls;
        _costliest.push_back({best, kind,
                              Format("%.0f × %.0f at (%.0f, %.0f)", call.target.w, call.target.h, call.target.x,
                                     call.target.y)});
    }
    std::sort(_costliest.begin(), _costliest.end(),
              [](const Costly& a, const Costly& b) { return a.seconds > b.seconds; });
    // Cutting after each frame bounds the list and loses nothing: a call behind 64 costlier ones
    // can never climb back, as entries are only added. Table can therefore list 64 calls at most.
    if (_costliest.size() > 64) _costliest.resize(64);
    ++_frames;
}

double RasterProfile::MillisecondsPerFrame() const {
    double total = 0.0;
    for (const auto& [kind, sum] : _kinds) total += sum.seconds;
    return _frames > 0 ? total / _frames * 1e3 : 0.0;
}

std::string RasterProfile::Table(int worstCalls) const {
    // The map is ordered by kind name, so its entries are copied out to be sorted by time.
    std::vector<std::pair<std::string, Sum>> kinds(_kinds.begin(), _kinds.end());
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second.seconds > b.second.seconds; });
    // At least 1, so a table made before the first frame divides by one instead of zero.
    const double frames = std::max(_frames, 1);
    const double total = MillisecondsPerFrame();
    std::string table = "| Call kind | Calls per frame | ms per frame | share | kilopixels per frame | ns per pixel |\n"
                        "|---|---|---|---|---|---|\n";
    for (const auto& [kind, sum] : kinds) {
        // Sums run over all frames: 0.012 s over 4 frames gives 3 ms per frame.
        const double ms = sum.seconds / frames * 1e3;
        // Share and ns per pixel fall back to 0 when their divisor is 0. The last column needs no
        // frame count, as it would cancel out: 0.002 s over 1,000,000 pixels is 2 ns.
        table += "| " + kind + " | " + Format("%.1f", static_cast<double>(sum.calls) / frames) + " | " +
                 Format("%.3f", ms) + " | " + Format("%.1f %%", total > 0 ? ms / total * 100.0 : 0.0) + " | " +
                 Format("%.0f", sum.pixels / frames / 1e3) + " | " +
                 Format("%.2f", sum.pixels > 0 ? sum.seconds * 1e9 / sum.pixels : 0.0) + " |\n";
    }
    table += Format("| all | | %.3f | | | |\n", total);
    table += "\nCostliest single calls:\n\n";
    for (int i = 0; i < worstCalls && i < static_cast<int>(_costliest.size()); ++i)
        table += "- " + Format("%.3f ms ", _costliest[static_cast<std::size_t>(i)].seconds * 1e3) +
                 _costliest[static_cast<std::size_t>(i)].kind + ", " + _costliest[static_cast<std::size_t>(i)].where +
                 "\n";
    return table;
}

}  // namespace RenderBench
