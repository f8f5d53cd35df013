// stackrise-sim play, run as a program: the JSON of a game played by the game's own turn driver (turns,
// passes, undos, an overflow with time left, an overflow in a tutorial game, a time-out), its
// determinism, and every kind of bad argument.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "SimProgram.h"
#include "board/LevelMap.h"

namespace {

using nlohmann::json;

using PlayRun = SimTests::SimRun;

// Runs "stackrise-sim play <args>".
PlayRun Play(const std::string& args) { return SimTests::RunSim("play " + args); }

std::string Passes(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += i ? ",pass" : "pass";
    return list;
}

TEST(StackriseSimPlay, PrintsTheGameAfterAMove) {
    const PlayRun run = Play("--seed 1 --actions '3>5'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Members in their order, one line.
    EXPECT_EQ(run.out.rfind(
                  "{\"seed\": 1, \"lineNumber\": 5, \"linesCleared\": 1, \"score\": 0, \"comboFactor\": 1, "
                  "\"maxCombo\": 1, \"avgCombo\": 0.0, \"undosUsed\": 0, \"isGameOver\": false, "
                  "\"ended\": false, \"ignoredActions\": 0, \"grid\": [",
                  0),
              0u)
        << run.out;
    const json result = run.Json();
    EXPECT_EQ(result["moves"], json::parse(R"([{"sourceCol": 3, "destCol": 5, "combo": 1, "score": 0}])"));
    EXPECT_EQ(result["events"],
              json({"GameDataLoadedEvent", "InputBlockEvent(true)", "InputBlockEvent(false)",
                    "InputBlockEvent(true)", "ComboFactorUpdateEvent", "ScoreUpdateEvent", "MoveDataEvent",
                    "EndOfTurnEvent", "InputBlockEvent(false)"}));

    // Row 0 first from the bottom: lines 4 to 0 of the seed fill rows 0 to 4, and column 3's top tile
    // (line 0) now stands on column 5.
    const json& grid = result["grid"];
    ASSERT_EQ(grid.size(), 20u);
    Stackrise::LevelMap lines;
    lines.LoadLevel(1);
    for (int line = 0; line <= 4; ++line) {
        const int row = 4 - line;
        const std::vector<int32_t> colours = lines.GetLine(line).value();
        std::string expected;
        for (const int32_t colour : colours) expected += char('0' + colour);
        if (line == 0) expected[3] = '.';
        EXPECT_EQ(grid[std::size_t(19 - row)], expected) << "row " << row;
    }
    EXPECT_EQ(grid[19 - 5], std::string(".....") + char('0' + lines.GetLine(0).value()[3]) + ".");
    for (int row = 6; row < 20; ++row) EXPECT_EQ(grid[std::size_t(19 - row)], ".......");
}

TEST(StackriseSimPlay, PassesUndosAndPutBacks) {
    const json result = Play("--seed 1 --actions '2>2,pass,undo,undo'").Json();
    EXPECT_EQ(
        result["events"],
        json({"GameDataLoadedEvent", "InputBlockEvent(true)", "InputBlockEvent(false)",              // fill
              "InputBlockEvent(true)", "MoveDataEvent", "EndOfTurnEvent", "InputBlockEvent(false)",  // pass
              "UndoStartEvent(true)", "InputBlockEvent(true)", "ComboFactorUpdateEvent", "MoveDataEvent",
              "UndoFinishEvent", "InputBlockEvent(false)"}));  // the second undo finds nothing to take back
    EXPECT_EQ(result["lineNumber"], 4);
    EXPECT_EQ(result["linesCleared"], 0);
    EXPECT_EQ(result["undosUsed"], 1);
    EXPECT_EQ(result["moves"], json::parse(R"([{"sourceCol": 0, "destCol": 0, "combo": 1, "score": 0},
                                               {"sourceCol": -1, "destCol": -1, "combo": 1, "score": 0}])"));
    EXPECT_EQ(result["grid"], Play("--seed 1").Json()["grid"]);
}

TEST(StackriseSimPlay, AvgComboIsTheShortestTextOfTheFloat) {
    const PlayRun run = Play("--seed 1 --actions '0>1,1>2,2>3'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"avgCombo\": 0.33333334,"), std::string::npos) << run.out;
    EXPECT_EQ(run.Json()["score"], 5);
}

TEST(StackriseSimPlay, AnOverflowWithTimeLeftIsTakenBackAndPlayGoesOn) {
    // Ten passes raise the board from row 3 to row 13: the tenth overflows it.
    const json result = Play("--seed 1 --actions " + Passes(11)).Json();
    EXPECT_EQ(result["ended"], false);
    EXPECT_EQ(result["isGameOver"], false);
    EXPECT_EQ(result["ignoredActions"], 0);
    EXPECT_EQ(result["undosUsed"], 3);
    EXPECT_EQ(result["lineNumber"], 4 + 11 - 3);
    std::vector<std::string> events = result["events"];
    EXPECT_EQ(std::count(events.begin(), events.end(), "GameOverEvent"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "UndoFinishEvent"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "LevelFailedEvent"), 0);
    EXPECT_EQ(result["moves"].size(), 14u);
}

TEST(StackriseSimPlay, ATutorialGameEndsAtItsFirstOverflow) {
    const json result = Play("--seed 1 --tutorial --actions " + Passes(12)).Json();
    EXPECT_EQ(result["ended"], true);
    EXPECT_EQ(result["isGameOver"], true);
    EXPECT_EQ(result["ignoredActions"], 2);
    EXPECT_EQ(result["undosUsed"], 0);
    EXPECT_NE(result["grid"][19 - 13], ".......");  // the board rose into the overflow row
    std::vector<std::string> events = result["events"];
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "GameOverEvent");
    EXPECT_EQ(events.back(), "LevelFailedEvent");
}

TEST(StackriseSimPlay, TheClockRunningOutEndsTheGame) {
    // The clock starts with the first pass's line; four passes of 0.15 s of rising pass 0.5 s, and the
    // time-out is acted on between turns.
    const json result = Play("--seed 3 --match-time 0.5 --actions " + Passes(6)).Json();
    EXPECT_EQ(result["ended"], true);
    EXPECT_EQ(result["isGameOver"], true);
    EXPECT_EQ(result["ignoredActions"], 2);
    EXPECT_EQ(result["moves"].size(), 4u);
    std::vector<std::string> events = result["events"];
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
              (std::vector<std::string>{"InputBlockEvent(false)", "InputBlockEvent(true)", "GameOverEvent",
                                        "LevelFailedEvent"}));
    const json quick = Play("--seed 3 --match-time 0 --actions " + Passes(3)).Json();
    EXPECT_EQ(quick["ended"], true);
    EXPECT_EQ(quick["ignoredActions"], 2);
}

TEST(StackriseSimPlay, RunsAreRepeatableAndANegativeSeedTakesTheFrameCounter) {
    const std::string actions = " --actions '0>1,3>2,pass,6>5,undo,4>4,5>0'";
    const PlayRun first = Play("--seed 77" + actions);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, Play("--seed 77" + actions).out);
    const json negative = Play("--seed -5" + actions).Json();
    EXPECT_EQ(negative["seed"], 0);  // the game starts in the engine's first frame
    EXPECT_EQ(negative, Play("--seed 0" + actions).Json());
}

TEST(StackriseSimPlay, BadArgumentsPrintOneLineAndExitTwo) {
    const char* cases[] = {
        "",
        "--seed x",
        "--seed 1 --actions '3>9'",
        "--seed 1 --actions '3-5'",
        "--seed 1 --actions 'pass,,undo'",
        "--seed 1 --actions '>2'",
        "--seed 1 --actions 'Pass'",
        "--seed 1 --match-time -1",
        "--seed 1 --match-time nan",
        "--seed 1 --match-time 12s",
        "--seed 1 --tutorial=yes",
        "--seed 1 --speed 2",
        "--seed 1 extra",
    };
    for (const char* args : cases) {
        const PlayRun run = Play(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << args << ": " << run.err;
        EXPECT_EQ(run.err.rfind("stackrise-sim play: ", 0), 0u) << run.err;
    }
    const PlayRun help = Play("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: stackrise-sim play --seed S"), std::string::npos);
}

}  // namespace
