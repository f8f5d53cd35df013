// stackrise-sim, run as a program: outputs of random and lines, help, and every kind of bad argument.
#include <gtest/gtest.h>

#include <string>

#include "board/LevelMap.h"
#include "support/RunBinary.h"

namespace {

using SimRun = TestSupport::BinaryRun;

// Runs the built binary with the given arguments (single-quoted for the shell).
SimRun Sim(const std::string& args) {
    return TestSupport::RunBinary("stackrise-sim", args);
}

// The last line gets its line break too, so an output that lacks the final one does not compare
// equal.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\n";
    return text;
}

}  // namespace

TEST(StackriseSim, PrintsGeneratorValuesAndLines) {
    // The whole standard output is compared, so a change in the values of the generator or in the
    // format of a line fails here.
    struct Case {
        std::string args;
        std::string out;
    } cases[] = {
        {"random --seed 1 --count 5",
         Lines({"1103527590", "944465040", "1695244727", "1008001095", "235077491"})},
        {"random --seed -1 --count 1", Lines({"1043980751"})},
        {"random --seed=0 --count=2", Lines({"12345", "1406938949"})},
        {"random --count 0 --seed 4", ""},
        {"lines --seed 1 --from 0 --count 2", Lines({"0: 0 0 2 0 2 0 2", "1: 0 2 1 0 1 1 2"})},
        {"lines --seed 1 --order 1,0,1", Lines({"1: 0 2 1 0 1 1 2", "0: 0 0 2 0 2 0 2", "1: 0 2 1 0 1 1 2"})},
        {"lines --seed 1 --order 25", Lines({"25: 4 4 4 4 4 4 4"})},
        {"lines --seed 3 --from 5 --count 0", ""},
    };
    for (const Case& c : cases) {
        const SimRun run = Sim(c.args);
        EXPECT_EQ(run.status, 0) << c.args << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
    }
}

// The lines are worked out in this process with LevelMap and compared with what the program
// prints. The shuffled order jumps back and forth between high and low numbers, so a line that
// depended on the ones asked for before it would show up as a difference.
TEST(StackriseSim, LinesMatchTheLineSourceInAnyOrder) {
    const SimRun forward = Sim("lines --seed -77 --from 0 --count 30");
    const SimRun shuffled = Sim("lines --seed -77 --order 29,3,28,0,27");
    Stackrise::LevelMap map;
    map.LoadLevel(-77);
    std::string expected;
    std::vector<std::string> byNumber;
    for (int32_t n = 0; n < 30; ++n) {
        std::string line = std::to_string(n) + ":";
        const std::vector<int32_t> colours = *map.GetLine(n);
        for (const int32_t colour : colours) line += " " + std::to_string(colour);
        // Lines are added from number 0 up, so the index in this list is the line number; the
        // shuffled output is put together from it below.
        byNumber.push_back(line + "\n");
        expected += byNumber.back();
    }
    // The exit status is not checked on its own: a run that fails without printing the lines
    // differs from the expected text here.
    EXPECT_EQ(forward.out, expected);
    EXPECT_EQ(shuffled.out, byNumber[29] + byNumber[3] + byNumber[28] + byNumber[0] + byNumber[27]);
}

TEST(StackriseSim, HelpGoesToStandardOutput) {
    for (const char* args : {"--help", "random --help", "lines --help"}) {
        const SimRun run = Sim(args);
        EXPECT_EQ(run.status, 0) << args;
        EXPECT_NE(run.out.find("Usage: stackrise-sim"), std::string::npos) << args;
        EXPECT_EQ(run.err, "") << args;
    }
    // The general help must name the commands; lines stands for them here.
    EXPECT_NE(Sim("--help").out.find("lines"), std::string::npos);
}

TEST(StackriseSim, BadArgumentsPrintOneLineAndExitTwo) {
    // The second member is a part of the error line that tells this mistake from the others, not
    // the whole line.
    struct Case {
        std::string args;
        // The range cases sit one step outside int32: 2147483648 is one above the largest value
        // and -2147483649 one below the smallest. Starting at 2147483647 with a count of 2 fails
        // because the second line would be number 2147483648, although both values are in range by
        // themselves.
        std::string mentions;
    } cases[] = {
        {"", "missing command"},
        {"shuffle --seed 1", "unknown command 'shuffle'"},
        {"random --seed 1 --count 2 --colour 3", "unknown option '--colour'"},
        {"random --seed 1 extra --count 2", "unexpected argument 'extra'"},
        {"random --seed 1 --count", "--count needs a value"},
        {"random --count 2", "--seed is required"},
        {"random --seed 1 --seed 2 --count 1", "--seed given twice"},
        {"random --seed 1.5 --count 1", "--seed needs an integer, got '1.5'"},
        {"random --seed +1 --count 1", "needs an integer"},
        {"random --seed '' --count 1", "needs an integer"},
        {"random --seed 2147483648 --count 1", "outside the int32 range"},
        {"random --seed -2147483649 --count 1", "outside the int32 range"},
        {"random --seed 1 --count -1", "--count must not be negative"},
        {"lines --seed 1", "either --from A --count N or --order L"},
        {"lines --seed 1 --from 0 --count 2 --order 1", "either --from A --count N or --order L"},
        {"lines --seed 1 --from 0", "--count is required"},
        {"lines --seed 1 --count 3", "--from is required"},
        {"lines --seed 1 --from 0 --count -4", "must not be negative"},
        {"lines --seed 1 --from 2147483647 --count 2", "largest line number"},
        {"lines --seed 1 --order 1,,2", "empty item"},
        {"lines --seed 1 --order 3,x", "needs an integer, got 'x'"},
        {"lines --seed 1 --order 3,99999999999", "outside the int32 range"},
    };
    for (const Case& c : cases) {
        const SimRun run = Sim(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.args << " -> " << run.err;
        // This must come before the next check. For an empty text the search gives npos, and
        // size() - 1 wraps round to the same value, so the comparison below would pass with no
        // error line at all.
        ASSERT_FALSE(run.err.empty()) << c.args;
        // The first line break must be the last character, which allows exactly one line and
        // requires it to be finished.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

// The counterpart of the refused count of 2 from the same start: with a count of 1 the last line
// asked for is 2147483647 itself, the largest int32. Only the number at the start of the output is
// checked, not the colours.
TEST(StackriseSim, TheLargestLineNumberIsReachable) {
    const SimRun run = Sim("lines --seed 2 --from 2147483647 --count 1");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("2147483647: ", 0), 0u) << run.out;
}
