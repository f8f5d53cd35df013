// Frame time statistics: the nearest-rank percentiles, the over-budget count (strictly over 1/60 s),
// the ring of kept samples and the exact summary line.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/FrameStats.h"

using Platform::FrameStats;

namespace {

TEST(FrameStats, PercentilesTakeTheNearestRankInAnyOrder) {
    struct Case {
        std::vector<double> samples;
        double fraction;
        double expected;
    };
    const std::vector<Case> cases = {
        {{}, 0.5, 0.0},
        {{7.0}, 0.99, 7.0},
        {{4.0, 1.0, 3.0, 2.0}, 0.50, 2.0},  // rank 2 of 4
        {{4.0, 1.0, 3.0, 2.0}, 0.51, 3.0},  // rank ceil(2.04) = 3
        {{4.0, 1.0, 3.0, 2.0}, 0.0, 1.0},   // the smallest, never an index before it
        {{4.0, 1.0, 3.0, 2.0}, 1.0, 4.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FrameStats::Percentile(c.samples, c.fraction), c.expected)
            << c.samples.size() << " samples at " << c.fraction;
    // p99 of 1..100 is the 99th value, p95 the 95th.
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    EXPECT_DOUBLE_EQ(FrameStats::Percentile(hundred, 0.99), 99.0);
    EXPECT_DOUBLE_EQ(FrameStats::Percentile(hundred, 0.95), 95.0);
}

TEST(FrameStats, WritesTheExactLineForAFixedSampleSet) {
    FrameStats stats;
    EXPECT_EQ(stats.Line(),
              "frame-stats: frames 0, over 16.7 ms 0, total p50 0.0 p95 0.0 p99 0.0 max 0.0, "
              "game cpu p50 0.00 p99 0.00 max 0.00");
    // Frame i (1..100) took i/10 ms with i/1000 ms of game CPU; two more took 16.7 ms (over the
    // 16.67 ms budget) and exactly the budget (not over).
    for (int i = 1; i <= 100; ++i) stats.Add(i / 10.0, i / 1000.0);
    stats.Add(16.7, 0.25);
    stats.Add(FrameStats::BudgetMilliseconds, 0.004);
    EXPECT_EQ(stats.Frames(), 102);
    EXPECT_EQ(stats.OverBudget(), 1);
    // 102 samples: p50 is rank 51 (5.1), p95 rank 97 (9.7), p99 rank 101 (16.67); game CPU p50 rank 51
    // (0.050, the extra 0.004 sorting in before it), p99 rank 101 (0.100).
    EXPECT_EQ(stats.Line(),
              "frame-stats: frames 102, over 16.7 ms 1, total p50 5.1 p95 9.7 p99 16.7 max 16.7, "
              "game cpu p50 0.05 p99 0.10 max 0.25");
}

TEST(FrameStats, KeepsTheLatestSamplesButCountsAndMaximaCoverEveryFrame) {
    FrameStats stats;
    stats.Add(40.0, 3.0);  // the oldest frame, pushed out of the kept samples below
    for (std::size_t i = 0; i < FrameStats::KeptSamples; ++i) stats.Add(2.0, 0.01);
    EXPECT_EQ(stats.Frames(), static_cast<long long>(FrameStats::KeptSamples) + 1);
    EXPECT_EQ(stats.OverBudget(), 1);
    EXPECT_EQ(stats.Line(),
              "frame-stats: frames 216001, over 16.7 ms 1, total p50 2.0 p95 2.0 p99 2.0 max 40.0, "
              "game cpu p50 0.01 p99 0.01 max 3.00");
}

}  // namespace
