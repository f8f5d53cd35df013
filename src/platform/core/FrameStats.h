// FrameStats: the time each frame took, whole and as game CPU (the frame without the rasteriser's
// share), summed up as percentiles in one line for a run's end (shown here in two parts):
//   frame-stats: frames 1800, over 16.7 ms 0, total p50 4.1 p95 6.0 p99 7.2 max 9.8,
//   game cpu p50 0.03 p99 0.08 max 0.21
// Figures are milliseconds. Frames, the over-budget count and the maxima cover every frame added; the
// percentiles cover the kept samples (the latest KeptSamples frames: an hour at 60 fps).
// Depends on the standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Platform {

// Frame time samples and their summary line.
class FrameStats {
public:
    static constexpr double BudgetMilliseconds = 1000.0 / 60.0;  // one frame at 60 fps
    static constexpr std::size_t KeptSamples = 60 * 60 * 60;     // frames

    // One frame: its whole time and the game CPU part of it, in milliseconds.
    void Add(double totalMilliseconds, double gameCpuMilliseconds);

    [[nodiscard]] long long Frames() const { return _frames; }
    [[nodiscard]] long long OverBudget() const { return _overBudget; }
    // The frame-stats line (no newline); zeros when no frame was added.
    [[nodiscard]] std::string Line() const;

    // The nearest-rank percentile (fraction 0..1) of samples: the smallest sample with at least that
    // fraction of the samples at or below it. 0 for no samples. Takes a copy: nth_element reorders.
    [[nodiscard]] static double Percentile(std::vector<double> samples, double fraction);

private:
    void Keep(std::vector<double>& samples, double value) const;

    std::vector<double> _total;    // ms, a ring of the kept samples once full
    std::vector<double> _gameCpu;  // ms, in step with _total
    long long _frames = 0;
    long long _overBudget = 0;
    double _totalMax = 0.0;
    double _gameCpuMax = 0.0;
};

}  // namespace Platform
