// stackrise-sim best and auto, run as a program: the automatic player's move on a played position (its
// shape, that it removes tiles whenever some move does, that it follows the actions), whole games of the
// automatic player (line shapes, seeds, the summary, repeatability with and without worker processes),
// and bad arguments.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "SimProgram.h"

namespace {

using nlohmann::json;

using SimTests::SimRun;

// Runs "stackrise-sim <args>".
SimRun Sim(const std::string& args) { return SimTests::RunSim(args); }

// getline drops the line ends and yields nothing after the last one, so four printed lines give
// four elements. Blank lines in between stay as empty strings, and an empty text gives an empty
// list.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(StackriseSimBest, PrintsTheMoveAsOneObject) {
    const SimRun run = Sim("best --seed 1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Compared as exact text, so a change in spacing, in member order or in the move chosen for
    // this seed shows here.
    EXPECT_EQ(run.out, "{\"sourceColumn\": 3, \"destColumn\": 0}\n");
    // The same seed must answer differently once 3>5 has been played: column 5 to 0 instead of 3
    // to 0. A player that ignored --actions would repeat the first answer.
    const SimRun after = Sim("best --seed 1 --actions '3>5' --match-time 30");
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, "{\"sourceColumn\": 5, \"destColumn\": 0}\n") << "the position after the move";
}

// After three passes some moves remove tiles (one known removing move per position is checked with
// `play`); the chosen move, played with `play` on the same position, removes tiles too.
TEST(StackriseSimBest, TheChosenMoveRemovesTilesWhenSomeMoveDoes) {
    struct Case {
        int seed;
        const char* removing;  // a move known to remove tiles there
    } cases[] = {{1, "0>2"}, {21, "2>5"}};
    const std::string passes = "pass,pass,pass";
    for (const Case& c : cases) {
        // The quote around the actions is left open on purpose, and each use closes it. For seed
        // 1, play gets 'pass,pass,pass,0>2' and best gets 'pass,pass,pass'.
        const std::string position = "--seed " + std::to_string(c.seed) + " --actions '" + passes;
        const int known = json::parse(Sim("play " + position + "," + c.removing + "'").out)["score"];
        // A score above 0 stands for removed tiles. Without proof that some move scores in this
        // position, the expectation on the chosen move would mean nothing, so the test stops here.
        ASSERT_GT(known, 0) << "seed " << c.seed << ": " << c.removing;
        const json best = json::parse(Sim("best " + position + "'").out);
        const std::string move = std::to_string(best["sourceColumn"].get<int>()) + ">" +
                                 std::to_string(best["destColumn"].get<int>());
        // The chosen move need not be the known one or match its score; it only has to score.
        EXPECT_GT(json::parse(Sim("play " + position + "," + move + "'").out)["score"].get<int>(), 0)
            << "seed " << c.seed << ": " << move;
    }
}

TEST(StackriseSimAuto, OneLinePerGameInSeedOrderThenTheSummary) {
    const SimRun run = Sim("auto --seed 5 --games 3");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;

    int64_t frames = 0;
    int64_t score = 0;
    int ended = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string& line = lines[std::size_t(i)];
        const std::string prefix = "{\"seed\": " + std::to_string(5 + i) + ", \"score\": ";
        // rfind with position 0 can match only at the start of the line, so this pins the seeds 5,
        // 6 and 7 in order, with the score right after the seed.
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        const json game = json::parse(line);
        std::vector<std::string> keys;
        for (const auto& [key, value] : game.items()) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"ended", "frames", "lineNumber", "linesCleared", "moves",
                                                  "score", "seed"}));
        EXPECT_NE(line.find("\"linesCleared\": "), std::string::npos);
        // nlohmann::json sorts the members of an object by name, so the parsed game has lost the
        // printed order. The positions are therefore taken from the raw line.
        EXPECT_LT(line.find("\"lineNumber\""), line.find("\"moves\"")) << "members in their order";
        EXPECT_LT(line.find("\"frames\""), line.find("\"ended\""));
        // A game that clears no line reports lineNumber 4; one that clears 10 reports 14.
        EXPECT_EQ(game["lineNumber"], game["linesCleared"].get<int>() + 4);
        EXPECT_GT(game["moves"].get<int>(), 5) << "a minute of play holds a good many moves";
        EXPECT_GT(game["score"].get<int>(), 0);
        EXPECT_EQ(game["ended"], true) << "its game ends by its clock or its first overflow";
        frames += game["frames"].get<int64_t>();
        score += game["score"].get<int64_t>();
        ended += game["ended"].get<bool>();
    }
    const json summary = json::parse(lines[3]);
    EXPECT_EQ(summary["games"], 3);
    EXPECT_EQ(summary["ended"], ended);
    EXPECT_EQ(summary["frames"], frames);
    // The sum is divided as double and only then narrowed to float. EXPECT_FLOAT_EQ leaves room
    // for a few units in the last place, which printing and parsing the mean may cost.
    EXPECT_FLOAT_EQ(summary["meanScore"].get<float>(), float(double(score) / 3.0));
    EXPECT_LE(summary["minScore"].get<int>(), summary["maxScore"].get<int>());
    EXPECT_EQ(lines[3].rfind("{\"games\": 3, \"ended\": ", 0), 0u) << lines[3];
}

TEST(StackriseSimAuto, RunsRepeatAndWorkerProcessesChangeNothing) {
    const SimRun one = Sim("auto --seed -3 --games 5");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(Sim("auto --seed -3 --games 5").out, one.out);
    // The run covers the seeds -3 to 1. Five games do not divide evenly among three workers, and
    // the text must still be identical, with the lines in seed order and the same summary.
    const SimRun workers = Sim("auto --seed -3 --games 5 --jobs 3");
    ASSERT_EQ(workers.status, 0) << workers.err;
    EXPECT_EQ(workers.out, one.out);
    EXPECT_EQ(Sim("auto --seed -3 --games 5 --jobs 64").out, one.out) << "more jobs than games";
    // A game of its own: the second game of the run above is the first of a run from its seed.
    EXPECT_EQ(SplitLines(Sim("auto --seed -2").out).front(), SplitLines(one.out)[1]);

    // With no games there is nothing to divide by or to take a minimum of: the means must print as
    // 0.0 and the extremes as 0, with exit code 0.
    const SimRun none = Sim("auto --seed 1 --games 0 --jobs 4");
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out,
              "{\"games\": 0, \"ended\": 0, \"meanScore\": 0.0, \"minScore\": 0, \"maxScore\": 0, "
              "\"meanLinesCleared\": 0.0, \"meanMoves\": 0.0, \"frames\": 0}\n");
}

TEST(StackriseSimAutoPlayer, BadArgumentsPrintOneLineAndExitTwo) {
    // mentions is a fragment that the message must contain. Columns run from 0 to 6, which rules
    // out 3>9. 2147483647 is the largest 32-bit int, so a second game would need a seed beyond it.
    // --jobs 0 is refused, although --games 0 is a valid run above.
    struct Case {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"best", "--seed is required"},
        {"best --seed 1 --actions '3>9'", "outside 0-6"},
        {"best --seed 1 --match-time -2", "--match-time needs a number"},
        {"best --seed 1 --games 2", "unknown option '--games'"},
        {"auto", "--seed is required"},
        {"auto --seed 1 --games -1", "--games must not be negative"},
        {"auto --seed 1 --games x", "--games needs an integer"},
        {"auto --seed 1 --jobs 0", "--jobs must be at least 1"},
        {"auto --seed 1 --jobs -2", "--jobs must be at least 1"},
        {"auto --seed 2147483647 --games 2", "passes the largest seed"},
        {"auto --seed 1 --actions 0>1", "unknown option '--actions'"},
        {"auto --seed 1 4", "unexpected argument '4'"},
    };
    for (const Case& c : cases) {
        const SimRun run = Sim(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        // Exactly one line end in err means a single message, without the usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.args << " -> " << run.err;
    }
    for (const char* command : {"best", "auto"}) {
        const SimRun help = Sim(std::string(command) + " --help");
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(std::string("Usage: stackrise-sim ") + command + " --seed S"),
                  std::string::npos);
        // The general help must list the command too, indented by two spaces; the space after the
        // name keeps a longer name from matching.
        EXPECT_NE(Sim("--help").out.find(std::string("  ") + command + " "), std::string::npos);
    }
}

}  // namespace
