// stackrise-sim record and replay, run as programs: a recorded game plays back through the game's turn
// driver to the same board as `play`, an entry that comes too soon or would be ignored fails the replay
// naming the entry, a file with a wrong value fails naming the file and the entry, and record writes
// nothing when the game ends before its last action.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/RunBinary.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using SimRun = TestSupport::BinaryRun;

// A file that cannot be opened gives an empty text, which the JSON parser then rejects with an
// exception.
std::string Slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder although the
// name depends only on the process id: the destructor has removed the folder of the test before.
class ReplayRecord : public ::testing::Test {
protected:
    ReplayRecord()
        : folder(fs::temp_directory_path() / ("stackrise-sim-replay-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
    }
    ~ReplayRecord() override { fs::remove_all(folder); }

    static SimRun Sim(const std::string& args) { return TestSupport::RunBinary("stackrise-sim", args); }

    // Writes a file into the test's folder, replacing one of the same name, and returns its path.
    // The unnamed stream closes before the return, so a program started next sees the whole text.
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }

    fs::path folder;
};

TEST_F(ReplayRecord, ARecordedGamePlaysBackToTheBoardPlayLeavesIt) {
    // The single quotes are part of the string, because an unquoted > would be a redirection to
    // the shell. The six actions become entries 0 to 5 of the recorded moves, so the undo is entry
    // 2 and the pass is entry 4.
    const std::string actions = "'0>2,0>5,undo,0>5,pass,3>0'";
    const fs::path comments =
        Write("comments.json", R"([{"text": "REPLAY_COMBO_1", "isLocalized": true, "duration": 4}])");
    // The file's name without its extension is what the icon check below expects.
    const fs::path asset = folder / "game.json";
    const SimRun record = Sim("record --seed 11 --actions " + actions + " --comments '" + comments.string() +
                              "' '" + asset.string() + "'");
    ASSERT_EQ(record.status, 0) << record.err;
    const json written = json::parse(Slurp(asset));
    EXPECT_EQ(written["seed"], 11);
    EXPECT_EQ(written["lineNumber"], 4) << "the board once its first fill has landed";
    ASSERT_EQ(written["moves"].size(), 6u);
    EXPECT_EQ(written["moves"][2]["sourceCol"], -1) << "the undo";
    EXPECT_EQ(written["moves"][4]["destCol"], 0) << "the pass";
    EXPECT_EQ(written["comments"][0]["text"], "REPLAY_COMBO_1");
    EXPECT_EQ(written["icon"], "game");

    const SimRun replay = Sim("replay '" + asset.string() + "'");
    ASSERT_EQ(replay.status, 0) << replay.err;
    // The game to compare with is a tutorial game on a 60 s clock; in an ordinary game play takes
    // an overflow back with undos and goes on, while a tutorial game ends there.
    const SimRun play = Sim("play --seed 11 --tutorial --match-time 60 --actions " + actions);
    ASSERT_EQ(play.status, 0) << play.err;
    const json replayed = json::parse(replay.out);
    const json played = json::parse(play.out);
    // Only the members that describe the board and its moves are compared; the list of events, for
    // one, may differ.
    for (const char* member : {"grid", "score", "lineNumber", "undosUsed", "moves", "ended"})
        EXPECT_EQ(replayed[member], played[member]) << member;
    EXPECT_EQ(replayed["ignoredActions"], 0);
}

TEST_F(ReplayRecord, AnEntryThatWouldBeIgnoredFailsTheReplayNamingIt) {
    const fs::path asset = folder / "soon.json";
    // A good recording of three moves is the base of the cases; each case spoils one entry of it.
    ASSERT_EQ(Sim("record --seed 11 --actions '0>2,0>5,3>0' '" + asset.string() + "'").status, 0);
    json replay = json::parse(Slurp(asset));
    // The entry is the index of the move to replace, and the message is the text expected right
    // after the file's name in the error output.
    struct Case {
        const char* what;
        int entry;
        json move;
        const char* message;
    };
    // Only the first case has a move time of 0.0, which brings its entry while the move before is
    // still running. The others use 2.0, so that they fail for what the move does and not for when
    // it comes.
    const Case cases[] = {
        {"too soon",
         2,
         {{"sourceCol", 3}, {"destCol", 0}, {"moveTime", 0.0}},
         "moves[2] (3>0) comes while the board is still executing commands"},
        {"an empty column",
         1,
         {{"sourceCol", 6}, {"destCol", 0}, {"moveTime", 2.0}},
         "moves[1] (6>0) lifts nothing"},
        {"a put-back",
         1,
         {{"sourceCol", 2}, {"destCol", 2}, {"moveTime", 2.0}},
         "moves[1] (2>2) puts the run back"},
        {"nothing to undo",
         0,
         {{"sourceCol", -1}, {"destCol", -1}, {"moveTime", 2.0}},
         "moves[0] (undo) undoes nothing"},
    };
    for (const Case& test : cases) {
        // Working on a copy keeps the cases apart, so the entry named in the error is the one this
        // case replaced.
        json changed = replay;
        changed["moves"][test.entry] = test.move;
        // Column 6 is the last of the seven, so each row keeps its first six characters and gets a
        // dot for the seventh: "0020202" becomes "002020.". The comparison goes through
        // std::string because comparing two char pointers would compare addresses.
        if (std::string(test.what) == "an empty column") {
            for (auto& row : changed["grid"]) row = row.get<std::string>().substr(0, 6) + ".";
        }
        const fs::path file = Write("case.json", changed.dump());
        const SimRun run = Sim("replay '" + file.string() + "'");
        EXPECT_EQ(run.status, 1) << test.what;
        EXPECT_NE(run.err.find("case.json: " + std::string(test.message)), std::string::npos)
            << test.what << ": " << run.err;
    }
}

TEST_F(ReplayRecord, AFileWithAWrongValueFailsNamingTheFileAndTheEntry) {
    // The empty grid is the value under test. The error output is compared whole, so it must be
    // this one line, with the file's name but not its folder.
    const fs::path file = Write("broken.json", R"({"seed": 1, "lineNumber": 4, "grid": [], "moves": [],
        "comments": [], "icon": "x"})");
    const SimRun run = Sim("replay '" + file.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "stackrise-sim replay: broken.json: grid is not a list of 20 rows\n");
    // A missing argument is a usage error with status 2, while a file that cannot be opened or
    // used gives status 1.
    EXPECT_EQ(Sim("replay").status, 2) << "no file";
    EXPECT_EQ(Sim("replay '" + (folder / "missing.json").string() + "'").status, 1);
}

TEST_F(ReplayRecord, RecordWritesNothingWhenTheGameEndsBeforeItsLastAction) {
    std::string passes;
    // The first item has no comma before it, since an empty item in the list would be a usage
    // error and not reach the game.
    for (int i = 0; i < 20; ++i) passes += i ? ",pass" : "pass";
    const fs::path asset = folder / "over.json";
    const SimRun run = Sim("record --seed 3 --actions " + passes + " '" + asset.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    // Not even an empty file may be left behind. The check means something because the fixture's
    // folder starts empty.
    EXPECT_FALSE(fs::exists(asset));
    EXPECT_EQ(Sim("record --seed 3 --actions pass").status, 2) << "no output file";
}

}  // namespace
