// The automatic player's search against a plain reference: on hundreds of seeded positions (the game's
// own lines, then random moves played by the board rules, some with holes and odd colours written in),
// FindBestMove picks what a search with a fresh grid copy and a fresh BoardLogic per pair picks; and a
// warmed-up search allocates nothing (counted through this program's global operator new).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>

#include "AIBoardFixture.h"
#include "board/BoardLogic.h"
#include "game/DataCenter.h"
#include "support/CountingNew.h"

namespace InputTests {
namespace {

using Stackrise::BoardLogic;
using Stackrise::Grid;

constexpr int32_t kColumns = 7;
constexpr int32_t kRows = 20;

// One turn by the board rules on a fresh copy: removal passes (the last, empty one included) times the
// tiles removed. The copy is returned for the fallback's look at the destination's top.
std::pair<int32_t, std::shared_ptr<Grid>> PlayOnCopy(const Grid& position, int32_t source, int32_t dest) {
    BoardLogic logic;
    logic.SetGrid(std::make_shared<Grid>(position));
    Stackrise::TileList toCheck = logic.PerformMove(source, dest)->movedTiles;
    int32_t passes = 0;
    int32_t removed = 0;
    while (!toCheck.empty()) {
        removed += int32_t(logic.PerformCombo(toCheck)->tiles.size());
        toCheck = logic.PerformGravity()->updatedTiles;
        ++passes;
    }
    return {passes * removed, logic.grid};
}

// The search written plainly: the highest value, ties to the earliest pair; else the first pair from a
// source with tiles that leaves two or more of one colour on the destination's top; else 0 and 0.
std::pair<int32_t, int32_t> ReferenceMove(const Grid& position) {
    int32_t best = 0;
    std::pair<int32_t, int32_t> choice{0, 0};
    for (int32_t source = 0; source < kColumns; ++source) {
        for (int32_t dest = 0; dest < kColumns; ++dest) {
            if (source == dest) continue;
            const int32_t value = PlayOnCopy(position, source, dest).first;
            if (value > best) {
                best = value;
                choice = {source, dest};
            }
        }
    }
    if (best > 0) return choice;
    for (int32_t source = 0; source < kColumns; ++source) {
        if (position.GetTilesInColumn(source).empty()) continue;
        for (int32_t dest = 0; dest < kColumns; ++dest) {
            if (source == dest) continue;
            if (PlayOnCopy(position, source, dest).second->GetTilesInColumn(dest).size() >= 2)
                return {source, dest};
        }
    }
    return {0, 0};
}

// Four colours in a diagonal pattern over random column heights, with a few cells recoloured: positions
// where few moves remove anything, so the fallback decides; every fifth one nearly full, so runs often
// do not fit under the top row.
std::shared_ptr<Grid> PatternedPosition(std::mt19937& random, int32_t seed) {
    auto grid = std::make_shared<Grid>(kColumns, kRows);
    const int32_t tallest = seed % 5 == 0 ? kRows : 13;
    for (int32_t x = 0; x < kColumns; ++x) {
        const int32_t height = 3 + int32_t(random() % uint32_t(tallest - 2));  // 3 to tallest rows
        for (int32_t y = 0; y < height; ++y) {
            const int32_t colour = random() % 16 == 0 ? int32_t(random() % 4) : (x + 2 * y) % 4;
            grid->SetItem(x, y, Stackrise::MakeTile(colour, x, y));
        }
    }
    return grid;
}

// A position of seed seed: a patterned one for every fourth seed; else some of the seed's lines, a few
// random turns played by the rules (each with its new line), and for every third seed holes punched and
// colours written at random, which no game makes but the rules accept.
std::shared_ptr<Grid> SeededPosition(int32_t seed) {
    std::mt19937 random(uint32_t(seed) * 2654435761u);
    if (seed % 4 == 1) return PatternedPosition(random, seed);
    BoardLogic logic;
    logic.SetGrid(std::make_shared<Grid>(kColumns, kRows));
    logic.SetLevel(seed);
    int32_t line = 0;
    const int32_t lines = 3 + int32_t(random() % 11);  // 3 to 13 lines
    for (; line < lines; ++line) (void)logic.PerformNewLine(line);
    const int32_t turns = int32_t(random() % 8);
    for (int32_t turn = 0; turn < turns && !logic.IsGameOver(); ++turn) {
        const auto move = logic.PerformMove(int32_t(random() % kColumns), int32_t(random() % kColumns));
        Stackrise::TileList toCheck = move->movedTiles;
        while (!toCheck.empty()) {
            (void)logic.PerformCombo(toCheck);
            toCheck = logic.PerformGravity()->updatedTiles;
        }
        (void)logic.PerformNewLine(line++);
    }
    if (seed % 3 == 0) {
        for (int32_t i = 0; i < 12; ++i) {
            const int32_t x = int32_t(random() % kColumns);
            const int32_t y = int32_t(random() % kRows);
            if (random() % 2 == 0) {
                logic.grid->SetItem(x, y, nullptr);
            } else {
                logic.grid->SetItem(x, y, Stackrise::MakeTile(int32_t(random() % 6) - 1, x, y));
            }
        }
    }
    return logic.grid;
}

TEST_F(AIBoardTest, TheSearchChoosesWhatAFreshBoardLogicPerPairChooses) {
    int removing = 0;
    int fallbacks = 0;
    for (int32_t seed = 1; seed <= 400; ++seed) {
        const std::shared_ptr<Grid> grid = SeededPosition(seed);
        auto game = std::make_shared<Stackrise::GameData>();
        game->seed = seed;
        game->grid = grid;
        Stackrise::DataCenter::SetGameData(game);

        const std::pair<int32_t, int32_t> expected = ReferenceMove(*grid);
        ai->FindBestMove();
        ASSERT_EQ(std::make_pair(ai->sourceColumn, ai->destColumn), expected) << "seed " << seed;
        const bool removes = PlayOnCopy(*grid, expected.first, expected.second).first > 0;
        removing += removes;
        fallbacks += !removes && expected != std::make_pair(0, 0);
    }
    // The positions reach both passes: moves that remove, and fallbacks that only stack.
    EXPECT_GT(removing, 250) << fallbacks;
    EXPECT_GT(fallbacks, 30) << removing;
}

TEST_F(AIBoardTest, AWarmedUpSearchAllocatesNothing) {
    if (!CountingNew::Counts) GTEST_SKIP() << "the address sanitizer owns operator new";
    for (const int32_t seed : {1, 2, 3, 7, 11}) {
        auto game = std::make_shared<Stackrise::GameData>();
        game->seed = seed;
        game->grid = SeededPosition(seed);
        Stackrise::DataCenter::SetGameData(game);
        ai->FindBestMove();  // buffers sized for the grid
        const long before = CountingNew::Allocations();
        for (int i = 0; i < 10; ++i) ai->FindBestMove();
        EXPECT_EQ(CountingNew::Allocations() - before, 0) << "seed " << seed;
    }
}

}  // namespace
}  // namespace InputTests
