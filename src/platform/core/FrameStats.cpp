// Frame time percentiles and the summary line; see FrameStats.h.
#include "platform/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Platform {

void FrameStats::Add(double totalMilliseconds, double gameCpuMilliseconds) {
    // Both rings are written under the same _frames value, so a given slot holds the same frame in
    // each; counting the frame between the two calls would break that.
    Keep(_total, totalMilliseconds);
    Keep(_gameCpu, gameCpuMilliseconds);
    ++_frames;
    if (totalMilliseconds > BudgetMilliseconds) ++_overBudget;
    _totalMax = std::max(_totalMax, totalMilliseconds);
    _gameCpuMax = std::max(_gameCpuMax, gameCpuMilliseconds);
}

void FrameStats::Keep(std::vector<double>& samples, double value) const {
    // Called before _frames counts this frame, so _frames is the index of the sample being kept.
    if (samples.size() < KeptSamples) {
        samples.push_back(value);
    } else {
        // Once full, the oldest sample is overwritten: frame index 216000 maps to slot 0, 216001
        // to slot 1.
        samples[static_cast<std::size_t>(_frames) % KeptSamples] = value;
    }
}

double FrameStats::Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    // With 10 samples, fraction 0.95 gives ceil(9.5) = 10, hence index 9; fraction 0 gives rank 0,
    // which is raised to 1 so the subtraction cannot wrap around.
    const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(samples.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

std::string FrameStats::Line() const {
    char line[256];
    // Each Percentile call copies its whole ring, five copies per line, which suits a run's end
    // rather than every frame.
    std::snprintf(line, sizeof line,
                  "frame-stats: frames %lld, over %.1f ms %lld, total p50 %.1f p95 %.1f p99 %.1f max %.1f, "
                  "game cpu p50 %.2f p99 %.2f max %.2f",
                  _frames, BudgetMilliseconds, _overBudget, Percentile(_total, 0.50),
                  Percentile(_total, 0.95), Percentile(_total, 0.99), _totalMax, Percentile(_gameCpu, 0.50),
                  Percentile(_gameCpu, 0.99), _gameCpuMax);
    return line;
}

}  // namespace Platform
