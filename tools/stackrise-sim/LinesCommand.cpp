// stackrise-sim lines: the colours of a seed's lines, in a range or in a given order.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Args.h"
#include "SimCommand.h"
#include "board/LevelMap.h"

namespace StackriseSim {

namespace {

// The line numbers asked for: --from A --count N, or --order L, exactly one of the two.
std::vector<int32_t> Requests(const Args& args) {
    // Equal flags mean that both forms were given or neither was, and both cases are refused.
    // Either range option alone selects the range form, and the two reads below then ask for both
    // values.
    const bool range = args.Has("--from") || args.Has("--count");
    const bool order = args.Has("--order");
    if (range == order) throw UsageError("give either --from A --count N or --order L");
    if (order) return ParseInt32List(args.Text("--order"), "--order");

    const int32_t from = args.Int32("--from");
    const int32_t count = args.Count("--count");
    // The sum is done in 64 bits because it could overflow an int32. From 2147483647, a count of 1
    // ends on the largest line number and passes, while a count of 2 is refused. A count of 0 asks
    // for no line, so it has no last line to test.
    if (count > 0 && int64_t(from) + count - 1 > std::numeric_limits<int32_t>::max()) {
        throw UsageError("--from " + std::to_string(from) + " --count " + std::to_string(count) +
                         " passes the largest line number " +
                         std::to_string(std::numeric_limits<int32_t>::max()));
    }
    std::vector<int32_t> lines;
    lines.reserve(std::size_t(count));
    for (int32_t i = 0; i < count; ++i) lines.push_back(from + i);
    return lines;
}

int RunLines(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {"--seed", "--from", "--count", "--order"});
    if (args.Help()) {
        out << kLinesCommand.help;
        return 0;
    }
    const int32_t seed = args.Int32("--seed");
    // The requests are checked before the level is loaded, so a malformed command line stops here.
    const std::vector<int32_t> lines = Requests(args);

    Stackrise::LevelMap map;
    map.LoadLevel(seed);
    // Collected and written once at the end, so an exception during the loop leaves no partial
    // list on the output.
    std::string text;
    for (const int32_t n : lines) {
        text += std::to_string(n);
        text += ':';
        const auto colours = map.GetLine(n);
        if (!colours) text += " none";
        // A line without colours falls back to an empty vector, so the loop adds nothing after "
        // none". The vector is a temporary that the range-for keeps alive until the loop ends.
        for (const int32_t colour : colours.value_or(std::vector<int32_t>{})) {
            text += ' ';
            text += std::to_string(colour);
        }
        text += '\n';
    }
    out << text;
    return 0;
}

}  // namespace

const SimCommand kLinesCommand{
    "lines",
    "print the colours of a seed's lines",
    "Usage: stackrise-sim lines --seed S (--from A --count N | --order L)\n"
    "\n"
    "Deals the endless level of seed S and prints lines A to A+N-1, or the comma-separated line\n"
    "numbers of L in the order given (asking for an earlier line again re-seeds and fast-forwards).\n"
    "One output line per request: '<n>: c0 c1 c2 c3 c4 c5 c6', colours 0-3 and 4 for a white line.\n",
    RunLines,
};

}  // namespace StackriseSim
