// The replay asset reader: a valid replay read whole, every kind of wrong value refused with a message
// naming the file and the entry, the folder read in file-name order with a broken file left out, and
// the shipped replays: each reads, and each comment key has a text in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "replay/ReplayAsset.h"
#include "support/GameWorldFixture.h"

namespace {

using Stackrise::ReplayAsset;
namespace fs = std::filesystem;

// A valid replay; each bad case below changes one thing of it.
nlohmann::json ValidReplay() {
    // The list runs from the top row down, so entry i is row 19 - i. The 16 blank rows are rows 19
    // to 4, "4444444" is row 3 and "1011012" is row 0, which makes the 20 rows the reader asks
    // for.
    nlohmann::json grid = nlohmann::json::array();
    for (int i = 0; i < 16; ++i) grid.push_back(".......");
    for (const char* row : {"4444444", "0212011", "2021020", "1011012"}) grid.push_back(row);
    // The three moves cover the three forms a move can take: a drag from column 0 to 2, an undo
    // (-1 and -1) and a pass (0 and 0). Their times mix fractions with whole numbers, and the last
    // is 0, the lowest allowed. The cases below address these entries by index, so reordering them
    // changes what those cases test.
    return {{"seed", -5},
            {"lineNumber", 26},
            {"grid", grid},
            {"moves",
             {{{"sourceCol", 0}, {"destCol", 2}, {"moveTime", 1.5}},
              {{"sourceCol", -1}, {"destCol", -1}, {"moveTime", 2}},
              {{"sourceCol", 0}, {"destCol", 0}, {"moveTime", 0}}}},
            {"comments", {{{"text", "REPLAY_COMBO_1"}, {"isLocalized", true}, {"duration", 4.5}}}},
            {"icon", "combo-chain_1"}};
}

// Checks one value of each kind, with grid cells picked to catch a list read upside down or a
// wrong column order.
TEST(ReplayAsset, ReadsAValidReplayWhole) {
    const auto read = ReplayAsset::Parse(ValidReplay().dump(), "valid.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    const Stackrise::ReplayData& replay = read.replay;
    // The name is the second argument of Parse as given, extension included. The same text opens
    // each error message.
    EXPECT_EQ(replay.name, "valid.json");
    EXPECT_EQ(replay.seed, -5);
    EXPECT_EQ(replay.lineNumber, 26);
    ASSERT_TRUE(replay.grid);
    EXPECT_EQ(replay.grid->width, 7);
    EXPECT_EQ(replay.grid->height, 20);
    EXPECT_EQ(replay.grid->Item(0, 0)->type, 1) << "the last row of the list is row 0";
    EXPECT_EQ(replay.grid->Item(6, 3)->type, 4) << "the blank tiles of a white line";
    EXPECT_FALSE(Stackrise::HasTile(replay.grid->Item(0, 4)));
    ASSERT_EQ(replay.moves.size(), 3u);
    EXPECT_EQ(replay.moves[0].destCol, 2);
    EXPECT_FLOAT_EQ(replay.moves[0].moveTime, 1.5f);
    EXPECT_TRUE(replay.moves[1].IsUndo());
    ASSERT_EQ(replay.comments.size(), 1u);
    EXPECT_EQ(replay.comments[0].text, "REPLAY_COMBO_1");
    EXPECT_TRUE(replay.comments[0].isLocalized);
    EXPECT_FLOAT_EQ(replay.comments[0].duration, 4.5f);
    // Parse returns the icon only as a name, beside the replay and not in it.
    EXPECT_EQ(read.iconName, "combo-chain_1");
}

// Each case makes one change to the valid replay and compares the whole message, so a change of
// wording in the reader has to be repeated here. EXPECT lets the remaining cases run after a
// mismatch.
TEST(ReplayAsset, RefusesEveryWrongValueNamingTheFileAndTheEntry) {
    struct Case {
        const char* pointer;  // the member changed (JSON pointer); "" replaces the whole text
        nlohmann::json value;
        const char* message;
    };
    // The loop runs to kMaxMoves inclusive, which gives one entry too many: 1001 against a limit
    // of 1000. Each entry is valid by itself, so only the length can be refused.
    const std::string tooManyMoves = [] {
        nlohmann::json moves = nlohmann::json::array();
        for (std::size_t i = 0; i <= ReplayAsset::kMaxMoves; ++i)
            moves.push_back({{"sourceCol", 0}, {"destCol", 0}, {"moveTime", 1}});
        return moves.dump();
    }();
    // Grid messages give both the list index and the board row: grid[3] is row 19 - 3 = 16.
    // grid[6] is row 13, the first one above the playing rows 0 to 12. A tile in grid[14] stands
    // on row 5, and the message names the empty cell below it, row 4. Entry 1 of the moves is the
    // undo, so sourceCol 7 breaks the range and the undo pairing at once; the expected text shows
    // that the range is checked first. 4294967296 would become 0 if it were cut to 32 bits before
    // the check.
    const Case cases[] = {
        {"", "[1, 2]", "f.json: the replay is not an object"},
        {"", "{\"seed\": ", "f.json: is not valid JSON"},
        {"/grid", nlohmann::json::array({"......."}), "f.json: grid is not a list of 20 rows"},
        {"/grid/3", "........", "f.json: grid[3] (row 16) has 8 cells (expected 7)"},
        {"/grid/19", "10110x2",
         "f.json: grid[19] (row 0) column 5 has 'x' (expected '.' or a tile type 0 to 4)"},
        {"/grid/19", "1011052",
         "f.json: grid[19] (row 0) column 5 has '5' (expected '.' or a tile type 0 to 4)"},
        {"/grid/6", "0......",
         "f.json: grid[6] (row 13) has a tile above the playing rows (the board would start over)"},
        {"/grid/14", "0......", "f.json: grid column 0 has a tile over an empty cell at row 4"},
        {"/grid/2", 7, "f.json: grid[2] (row 17) is not a text"},
        {"/moves/1/sourceCol", 7, "f.json: moves[1] has sourceCol 7 (expected -1 to 6)"},
        {"/moves/0/destCol", -2, "f.json: moves[0] has destCol -2 (expected -1 to 6)"},
        {"/moves/0/destCol", 1.5, "f.json: moves[0] has destCol 1.5 (expected -1 to 6)"},
        {"/moves/1/destCol", 3,
         "f.json: moves[1] mixes an undo column (-1) with a board column (an undo is -1 and -1)"},
        {"/moves/2/moveTime", -1, "f.json: moves[2] has moveTime -1 (expected 0 to 60 seconds)"},
        {"/moves/2/moveTime", 61, "f.json: moves[2] has moveTime 61 (expected 0 to 60 seconds)"},
        {"/moves/2/moveTime", "1", "f.json: moves[2] has moveTime \"1\" (expected 0 to 60 seconds)"},
        {"/moves/2/combo", 3, "f.json: moves[2] has an unknown member \"combo\""},
        {"/moves", nlohmann::json::parse(tooManyMoves), "f.json: moves has 1001 entries (at most 1000)"},
        {"/moves", nlohmann::json::object(), "f.json: moves is not a list"},
        {"/comments/0/text", "", "f.json: comments[0] has a text that is not 1 to 500 bytes"},
        {"/comments/0/text", std::string(501, 'a'),
         "f.json: comments[0] has a text that is not 1 to 500 bytes"},
        {"/comments/0/isLocalized", 1, "f.json: comments[0] has an isLocalized that is not true or false"},
        {"/comments/0/duration", nullptr, "f.json: comments[0] has duration null (expected 0 to 60 seconds)"},
        {"/lineNumber", 3, "f.json: the replay has lineNumber 3 (expected 4 to 1000000000)"},
        {"/lineNumber", 4294967296LL,
         "f.json: the replay has lineNumber 4294967296 (expected 4 to 1000000000)"},
        {"/seed", 2147483648LL,
         "f.json: the replay has seed 2147483648 (expected -2147483648 to 2147483647)"},
        {"/icon", "../../etc/passwd",
         "f.json: icon \"../../etc/passwd\" is not a name of 1 to 64 letters, digits, '-' or '_'"},
        {"/icon", "", "f.json: icon \"\" is not a name of 1 to 64 letters, digits, '-' or '_'"},
        {"/extra", true, "f.json: the replay has an unknown member \"extra\""},
    };
    for (const Case& test : cases) {
        std::string text;
        if (std::string(test.pointer).empty()) {
            // These cases hold the raw text as a JSON string, because broken JSON could not be
            // stored as a value.
            text = test.value.get<std::string>();
        } else {
            nlohmann::json replay = ValidReplay();
            // Indexing with a JSON pointer adds a member that does not exist yet, which is how the
            // unknown "extra" and "combo" get in.
            replay[nlohmann::json::json_pointer(test.pointer)] = test.value;
            text = replay.dump();
        }
        const auto read = ReplayAsset::Parse(text, "f.json");
        EXPECT_EQ(read.error, test.message) << test.pointer;
    }
    // The table can only set values, so a missing member is tested separately.
    nlohmann::json noIcon = ValidReplay();
    noIcon.erase("icon");
    EXPECT_EQ(ReplayAsset::Parse(noIcon.dump(), "f.json").error, "f.json: the replay has no \"icon\"");
}

class ReplayFolder : public TestSupport::GameWorldFixture {};

TEST_F(ReplayFolder, ReadsTheFilesInNameOrderAndLeavesABrokenOneOut) {
    const fs::path replays = folder / "replays";
    fs::create_directories(replays);
    // Written out of name order, so that creation order cannot pass for name order. The seed tells
    // the files apart after loading.
    for (const auto& [name, seed] :
         {std::pair{"2-second.json", 2}, {"1-first.json", 1}, {"3-third.json", 3}}) {
        nlohmann::json replay = ValidReplay();
        replay["seed"] = seed;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // LoadFolder reads it.
        std::ofstream(replays / name) << replay.dump();
    }
    // In name order this comes after "1-first.json", as '-' sorts before '5', and before
    // "2-second.json". Loading the second and third files therefore shows that reading goes on
    // past a broken one.
    std::ofstream(replays / "15-broken.json") << "{";
    std::ofstream(replays / "notes.txt") << "not a replay";
    const auto loaded = ReplayAsset::LoadFolder(replays);
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].seed, 1);
    EXPECT_EQ(loaded[1].seed, 2);
    EXPECT_EQ(loaded[2].seed, 3);
    EXPECT_NE(loaded[0].icon, nullptr) << "a missing picture stands in as a blank icon";
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(ReplayAsset::LoadFolder(folder / "none").empty());
}

// Reads the real content from the source tree, so adding a replay, a comment key or a language can
// make this test fail without any code change.
TEST(ShippedReplays, EachReadsAndEachCommentHasATextInEveryLanguage) {
    const fs::path root = STACKRISE_SOURCE_DIR;
    std::vector<nlohmann::json> languages;
    // There is no filter on the extension here: any file in this folder that is not JSON makes
    // parse throw and fails the test.
    for (const auto& entry : fs::directory_iterator(root / "content/localization")) {
        std::ifstream file(entry.path());
        languages.push_back(nlohmann::json::parse(file));
    }
    // An exact count, to be raised along with each added language.
    ASSERT_EQ(languages.size(), 8u);
    int replays = 0;
    for (const auto& entry : fs::directory_iterator(root / "content/replays")) {
        // The icons lie in the same folder as .svg files and are skipped here; each is looked up
        // below through the name its replay gives.
        if (entry.path().extension() != ".json") continue;
        ++replays;
        const auto read = ReplayAsset::ReadFile(entry.path());
        ASSERT_TRUE(read.Ok()) << read.error;
        EXPECT_TRUE(fs::exists(root / "content/replays" / (read.iconName + ".svg"))) << read.iconName;
        EXPECT_FALSE(read.replay.comments.empty()) << entry.path().filename() << " teaches with comments";
        for (const auto& comment : read.replay.comments) {
            EXPECT_TRUE(comment.isLocalized) << comment.text;
            // contains looks only at the top level, so the comment keys must not be nested inside
            // other objects.
            for (const auto& language : languages)
                EXPECT_TRUE(language.contains(comment.text)) << comment.text;
        }
    }
    // Keeps the test from passing on an empty folder. As a lower bound, it lets replays be added
    // without a change here.
    EXPECT_GE(replays, 5);
}

}  // namespace
