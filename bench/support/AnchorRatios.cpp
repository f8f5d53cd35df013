// Ratios of benchmarks to their anchors within one run; see AnchorRatios.h.
#include "AnchorRatios.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string_view>

namespace StackriseBench {
namespace {

// Per run name: the median when repetitions gave one, else the sum and count of the iteration runs.
struct Figure {
    double median = -1;
    double sum = 0;
    int count = 0;
    [[nodiscard]] bool Known() const { return median >= 0 || count > 0; }
    [[nodiscard]] double Seconds() const { return median >= 0 ? median : sum / count; }
};

// The console's output as usual, and every run's real time per iteration noted in seconds.
class NotingReporter : public benchmark::ConsoleReporter {
public:
    explicit NotingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Figure& figure = figures[run.run_name.str()];
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") figure.median = seconds;
            } else {
                figure.sum += seconds;
                ++figure.count;
            }
        }
    }

    std::map<std::string, Figure> figures;
};

// Colours as the library's own console does by default: on a terminal, unless --benchmark_color=false.
benchmark::ConsoleReporter::OutputOptions OptionsFor(int argc, char** argv) {
    bool color = ::isatty(STDOUT_FILENO) != 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--benchmark_color=false" || arg == "--benchmark_color=no") color = false;
    }
    return color ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

int RunWithAnchors(int argc, char** argv, const std::vector<AnchorPair>& pairs) {
    NotingReporter reporter(OptionsFor(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const AnchorPair& pair : pairs) {
        const Figure& measured = reporter.figures[pair.measured];
        const Figure& anchor = reporter.figures[pair.anchor];
        if (!measured.Known() || !anchor.Known() || anchor.Seconds() <= 0) {
            std::printf("ratio %s / %s: not run\n", pair.measured.c_str(), pair.anchor.c_str());
            continue;
        }
        std::printf("ratio %s / %s = %.3f (real time)\n", pair.measured.c_str(), pair.anchor.c_str(),
                    measured.Seconds() / anchor.Seconds());
    }
    return 0;
}

}  // namespace StackriseBench
