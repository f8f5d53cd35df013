// stackrise-sim game, run as a program: a counted game played to its time-out with the statistics, the
// analytics event and the rewards animation (a stored profile one game from an unlock), a stored text
// that cannot be read, and bad arguments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "SimProgram.h"

namespace {

using nlohmann::json;

// A folder for the runs' files, removed when the tests end.
const std::filesystem::path& Scratch() {
    // The folder is made on the first call and removed when static objects are destroyed at the
    // end of the program. The process id in its name keeps test programs that run at the same time
    // out of each other's files.
    static const struct Folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("stackrise-sim-game-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            // The overload taking an error code reports a failed removal without throwing; an
            // exception leaving this destructor would end the test program.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

using SimTests::SimRun;

SimRun Game(const std::string& args) { return SimTests::RunSim("game " + args); }

std::filesystem::path ProfileFile(const std::string& text) {
    // Each call writes the same file, so a new text replaces the one before it and a returned path
    // holds its text only until the next call.
    const auto path = Scratch() / "profile.json";
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before the program is started on it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(StackriseSimGame, PlaysACountedGameToItsEndAndCreditsItsLines) {
    // Three passes clear three lines; two reach the 40-line reward, the third counts toward the next.
    const auto profile = ProfileFile(R"({"currentRewardProgress": 38, "statsData": {"totalGames": 4}})");
    const SimRun run = Game("--seed 7 --actions pass,pass,pass --profile '" + profile.string() + "'");
    // A failed run ends the test here with its error text; going on would parse output that may
    // not be JSON, and the parser would throw.
    ASSERT_EQ(run.status, 0) << run.err;
    const json result = run.Json();

    const json& game = result["game"];
    EXPECT_EQ(game["seed"], 7);
    EXPECT_EQ(game["linesCleared"], 3);
    EXPECT_EQ(game["ended"], true) << "played to its time-out";
    EXPECT_EQ(game["events"].back(), "LevelFailedEvent");

    const json& analytics = result["analytics"];
    EXPECT_EQ(analytics["name"], "Game");
    std::vector<std::string> names;
    // Each parameter is a list with its name first and its value second. Comparing the whole list
    // of names fixes their order too, which the checks by position below rely on: 3 is
    // gameSeconds, 7 is gamesPlayed and 8 is revenue.
    for (const json& param : analytics["params"]) names.push_back(param[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"lines", "score", "undos", "gameSeconds", "maxCombo", "avgCombo",
                                               "skin", "gamesPlayed", "revenue"}));
    EXPECT_EQ(analytics["params"][3][1], 120) << "a 120 s game";
    EXPECT_EQ(analytics["params"][7][1], 5) << "the stored four games and this one";
    // The parser keeps a number as a float only when its text has a fraction or an exponent, so
    // 0.0 passes here and a plain 0 would not.
    EXPECT_TRUE(analytics["params"][8][1].is_number_float()) << "revenue is sent as a float";

    const json& stored = result["profile"];
    // From 38, two lines make 40 and unlock the second skin, and the count starts again, so the
    // third line leaves 1.
    EXPECT_EQ(stored["unlockedSkins"], 2) << "the reward reached";
    EXPECT_EQ(stored["currentRewardProgress"], 1) << "the third line toward the next reward";
    EXPECT_EQ(stored["statsData"]["totalGames"], 5);
    EXPECT_TRUE(stored.contains("version"));

    ASSERT_TRUE(result["rewards"].is_array());
    EXPECT_EQ(result["rewards"][0], json::array({0, 0})) << "entry 0 is the starting skin";
    EXPECT_EQ(result["rewards"][1], json::array({0, 40}));
    EXPECT_EQ(result["skinCount"], 4);
    EXPECT_TRUE(result["replayCount"].is_number_integer());
}

TEST(StackriseSimGame, AStoredTextThatCannotBeReadStartsANewProfile) {
    const auto profile = ProfileFile("not a profile");
    const SimRun run = Game("--seed 3 --actions pass --profile '" + profile.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // A copy is needed: Json() returns a temporary, and a reference to its member would dangle
    // after this statement.
    const json stored = run.Json()["profile"];
    EXPECT_EQ(stored["unlockedSkins"], 1);
    EXPECT_EQ(stored["currentRewardProgress"], 1);
    EXPECT_EQ(stored["statsData"]["totalGames"], 1);
}

TEST(StackriseSimGame, BadArgumentsExitTwoAndAMissingProfileOne) {
    for (const char* args : {"", "--seed 1", "--seed 1 --actions ''", "--actions pass", "--seed 1 --actions 9>1",
                             "--seed 1 --actions pass --profile", "--seed 1 --actions pass --match-time 5"}) {
        const SimRun run = Game(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the error text begins with the command's name.
        EXPECT_EQ(run.err.rfind("stackrise-sim game: ", 0), 0u) << args << ": " << run.err;
    }
    // A file that cannot be opened is an error with status 1, unlike a file whose text cannot be
    // read as a profile, which starts a new one and exits 0.
    const SimRun missing = Game("--seed 1 --actions pass --profile /nonexistent/profile.json");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("--profile: cannot read '/nonexistent/profile.json'"), std::string::npos)
        << missing.err;
    EXPECT_NE(Game("--help").out.find("Usage: stackrise-sim game --seed S --actions LIST [--profile FILE]"),
              std::string::npos);
}

}  // namespace
