// AnchorRatios: a benchmark program's main that runs the registered benchmarks as BENCHMARK_MAIN does
// (console output, colours on a terminal; every --benchmark_* flag but --benchmark_format) and then
// prints each measured figure as a ratio of its anchor measured in the same run, one line per pair:
//   ratio BM_Raise4Handlers / BM_Signals2Emit4Slots = 0.115 (real time)
// Figures from runs of different moments drift with the machine's load; a ratio within one run is what
// a comparison can rely on. With repetitions the medians are compared (else the repetitions' mean).
// Depends on Google Benchmark.
#pragma once

#include <string>
#include <vector>

namespace StackriseBench {

struct AnchorPair {
    std::string measured;  // a run name as printed, e.g. "BM_Raise4Handlers" or "BM_Mix/pitched:1"
    std::string anchor;    // the run it is compared with
};

// Runs the benchmarks, then prints the ratios; pairs with a side that did not run (filtered out) are
// named as not run. Returns main's exit code.
int RunWithAnchors(int argc, char** argv, const std::vector<AnchorPair>& pairs);

}  // namespace StackriseBench
