// Grid: cell access and its bounds, heights, insertion, bulk set/remove, gravity, the pick-up run and
// the connected group.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "board/Grid.h"

using BoardTest::AllInGrid;
using BoardTest::Cells;
using BoardTest::Colours;
using BoardTest::MakeGrid;
using BoardTest::Picture;
using BoardTest::Rows;
using Stackrise::Grid;
using Stackrise::IntVector2;
using Stackrise::Tile;
using Stackrise::TileList;
using Stackrise::TilePtr;

using CellList = std::vector<IntVector2>;

TEST(Grid, CellsOutsideTheGridAreRefusedWithAClearMessage) {
    Grid grid(7, 20);
    const IntVector2 outside[] = {{-1, 0}, {7, 0}, {0, -1}, {0, 20}, {-1, 1}, {7, 3}};
    for (const IntVector2 cell : outside) {
        EXPECT_THROW((void)grid.Item(cell), std::out_of_range) << cell.ToString();
        EXPECT_THROW(grid.SetItem(cell, std::make_shared<Tile>(1, 0, 0)), std::out_of_range)
            << cell.ToString();
    }
    try {
        (void)grid.Item(-1, 1);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Grid: cell (-1, 1) is outside the 7 x 20 grid");
    }
    EXPECT_THROW((void)grid.MaxHeight(7), std::out_of_range);
    EXPECT_THROW((void)grid.GetTilesInColumn(-1), std::out_of_range);
    EXPECT_THROW(Grid(-1, 3), std::invalid_argument);
}

TEST(Grid, StoringARealTileSetsItsPositionAndTypeMinusOneCountsAsEmpty) {
    Grid grid(7, 20);
    const auto tile = std::make_shared<Tile>(2, 0, 0);
    grid.SetItem(4, 6, tile);
    EXPECT_EQ(grid.Item(4, 6), tile);
    EXPECT_EQ(tile->position, IntVector2(4, 6));

    const auto noTile = std::make_shared<Tile>(-1, 1, 1);
    grid.SetItem(0, 9, noTile);
    EXPECT_EQ(noTile->position, IntVector2(1, 1)) << "a type -1 tile keeps its position";
    EXPECT_EQ(grid.MaxHeight(0), -1);
    EXPECT_EQ(grid.GetAllTiles(), TileList{tile});

    grid.SetItem(4, 6, nullptr);
    EXPECT_EQ(grid.Item(4, 6), nullptr);
    EXPECT_EQ(grid.MaxHeight(), -1);
}

TEST(Grid, HeightsAndAllTiles) {
    const Grid empty(7, 20);
    EXPECT_EQ(empty.MaxHeight(), -1);
    EXPECT_EQ(empty.MaxHeight(3), -1);
    EXPECT_TRUE(empty.GetAllTiles().empty());

    // clang-format off
    const auto grid = MakeGrid({
        ".2.....",
        ".......",  // a gap below the top tile does not lower the height
        "13.....",
        "04....5",
    });
    // clang-format on
    EXPECT_EQ(grid->MaxHeight(0), 1);
    EXPECT_EQ(grid->MaxHeight(1), 3);
    EXPECT_EQ(grid->MaxHeight(2), -1);
    EXPECT_EQ(grid->MaxHeight(6), 0);
    EXPECT_EQ(grid->MaxHeight(), 3);
    const TileList all = grid->GetAllTiles();
    EXPECT_EQ(Colours(all), "014325");
    EXPECT_EQ(Cells(all), (CellList{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 3}, {6, 0}}));
    EXPECT_TRUE(AllInGrid(*grid, all));
}

TEST(Grid, DeepCopySharesNoTile) {
    const auto source = MakeGrid({"1......", "0.2...3"});
    Grid copy(*source);
    EXPECT_EQ(Rows(copy), Rows(*source));
    EXPECT_TRUE(BoardTest::NoneInGrid(*source, copy.GetAllTiles()));

    source->Item(0, 0)->type = 3;
    source->SetItem(5, 5, std::make_shared<Tile>(1, 0, 0));
    copy.SetItem(2, 0, nullptr);
    EXPECT_EQ(Rows(copy), (Picture{"1......", "0.....3"}));
    EXPECT_EQ(source->Item(2, 0)->type, 2);
}

TEST(Grid, InsertTilePushesTheColumnUpAndStoresACopy) {
    auto grid = MakeGrid({"2.", "1.", "0."}, 2, 4);
    const TilePtr formerBottom = grid->Item(0, 0);
    const Tile incoming(3, 0, 0);
    grid->InsertTile(incoming);
    EXPECT_EQ(Rows(*grid), (Picture{"2.", "1.", "0.", "3."}));
    EXPECT_NE(grid->Item(0, 0).get(), &incoming);
    EXPECT_EQ(grid->Item(0, 1), formerBottom);
    EXPECT_EQ(formerBottom->position, IntVector2(0, 1));

    // The column is full now: the next insertion drops the tile of the top row.
    const TilePtr top = grid->Item(0, 3);
    grid->InsertTile(Tile(4, 0, 0));
    EXPECT_EQ(Rows(*grid), (Picture{"1.", "0.", "3.", "4."}));
    EXPECT_TRUE(BoardTest::NoneInGrid(*grid, {top}));

    // Inserting above the bottom shifts only the cells from that row up.
    grid->InsertTile(Tile(2, 0, 2));
    EXPECT_EQ(Rows(*grid), (Picture{"0.", "2.", "3.", "4."}));
    EXPECT_THROW(grid->InsertTile(Tile(1, 2, 0)), std::out_of_range);
}

TEST(Grid, InsertTileShiftsHolesAndPlaceholdersWithTheColumn) {
    // Everything from the row up moves, a hole and a type -1 placeholder at the column's top included;
    // an empty column just takes the tile.
    auto grid = MakeGrid({"1.", "..", "0."}, 2, 5);
    const auto placeholder = std::make_shared<Tile>(Tile::kNoType, 0, 3);
    grid->SetItem(0, 3, placeholder);
    grid->InsertTile(Tile(3, 0, 0));
    grid->InsertTile(Tile(2, 1, 0));
    EXPECT_EQ(Rows(*grid), (Picture{"1.", "..", "0.", "32"}));  // from the highest real tile down
    EXPECT_EQ(grid->Item(0, 4), placeholder);
    EXPECT_EQ(grid->Item(0, 3)->position, IntVector2(0, 3));
}

TEST(Grid, PushIntoColumnLeavesWhatInsertingOneByOneLeaves) {
    // Several tiles at once, against InsertTile one by one on a twin grid: every cell, the objects
    // kept, their positions, placeholders (type -1) among the old and the new tiles, more tiles
    // than rows, and nothing at all.
    const std::vector<std::vector<int32_t>> pushes = {
        {}, {3}, {3, 2}, {0, 1, 2, 3}, {1, Tile::kNoType, 2}, {0, 1, 2, 3, 0, 1}, {4, 3, 2, 1, 0, 1, 2}};
    for (const std::vector<int32_t>& types : pushes) {
        auto once = MakeGrid({"1.", "..", "2.", "0."}, 2, 6);
        once->SetItem(0, 4, std::make_shared<Tile>(Tile::kNoType, 0, 4));
        auto oneByOne = std::make_shared<Grid>(*once);
        oneByOne->SetItem(0, 4, once->Item(0, 4));  // the deep copy drops placeholders: share it
        const TileList kept = once->GetAllTiles();
        const TileList keptToo = oneByOne->GetAllTiles();
        once->PushIntoColumn(0, types);
        for (const int32_t type : types) oneByOne->InsertTile(Tile(type, 0, 0));
        SCOPED_TRACE(std::to_string(types.size()) + " tiles");
        EXPECT_EQ(Rows(*once), Rows(*oneByOne));
        for (int32_t row = 0; row < 6; ++row) {
            const TilePtr& a = once->Item(0, row);
            const TilePtr& b = oneByOne->Item(0, row);
            ASSERT_EQ(bool(a), bool(b)) << "row " << row;
            if (!a) continue;
            EXPECT_EQ(a->type, b->type) << "row " << row;
            EXPECT_EQ(a->position, b->position) << "row " << row;
            const auto at = [](const TileList& list, const TilePtr& tile) {
                return std::find(list.begin(), list.end(), tile) - list.begin();
            };
            EXPECT_EQ(at(kept, a), at(keptToo, b)) << "row " << row << ": the same old tile, or a new one";
        }
    }
    EXPECT_THROW(Grid(2, 3).PushIntoColumn(2, std::vector<int32_t>{1}), std::out_of_range);
}

TEST(Grid, PlaceAtBottomStacksTheObjectItselfAndRefusesAFullColumn) {
    auto grid = MakeGrid({"1", "0"}, 1, 3);
    const auto tile = std::make_shared<Tile>(2, 0, 0);
    grid->PlaceAtBottom(tile, 0);
    EXPECT_EQ(grid->Item(0, 2), tile);
    EXPECT_EQ(tile->position, IntVector2(0, 2));
    EXPECT_THROW(grid->PlaceAtBottom(std::make_shared<Tile>(3, 0, 0), 0), std::out_of_range);
    EXPECT_EQ(Rows(*grid), (Picture{"2", "1", "0"}));
}

TEST(Grid, SetTilesStoresCopiesAndRemoveTilesEmptiesCells) {
    auto grid = MakeGrid({"0......"});
    const TileList tiles{std::make_shared<Tile>(1, 3, 0), std::make_shared<Tile>(2, 3, 1)};
    grid->SetTiles(tiles);
    EXPECT_EQ(Rows(*grid), (Picture{"...2...", "0..1..."}));
    EXPECT_TRUE(BoardTest::NoneInGrid(*grid, tiles));

    // Removal empties the cell at the tile's position whatever stands there.
    grid->RemoveTiles({std::make_shared<Tile>(4, 0, 0), std::make_shared<Tile>(4, 3, 1)});
    EXPECT_EQ(Rows(*grid), (Picture{"...1..."}));
}

TEST(Grid, BulkOperationsWithABadTileLeaveTheGridUnchanged) {
    auto grid = MakeGrid({"0123456"});
    const TileList bad{std::make_shared<Tile>(1, 0, 0), std::make_shared<Tile>(1, 9, 0)};
    EXPECT_THROW(grid->RemoveTiles(bad), std::out_of_range);
    EXPECT_THROW(grid->SetTiles({std::make_shared<Tile>(4, 2, 1), std::make_shared<Tile>(4, 0, 20)}),
                 std::out_of_range);
    EXPECT_THROW(grid->SetTiles({nullptr}), std::invalid_argument);
    EXPECT_EQ(Rows(*grid), (Picture{"0123456"}));
}

TEST(Grid, GravityClosesGapsAndReportsEveryFall) {
    // Column 2 holds rows 0-4 and 7-8; column 5 has a single hole at row 1.
    // clang-format off
    auto grid = MakeGrid({
        "..3....",
        "..2....",
        ".......",
        ".......",
        "..1....",
        "..0....",
        "..1..2.",
        "..0....",
        "..1..0.",
    });
    // clang-format on
    const TilePtr row7 = grid->Item(2, 7);
    std::vector<IntVector2> from;
    std::vector<IntVector2> to;
    const TileList moved = grid->ApplyGravity(&from, &to);
    EXPECT_EQ(from, (CellList{{2, 7}, {2, 8}, {5, 2}}));
    EXPECT_EQ(to, (CellList{{2, 5}, {2, 6}, {5, 1}}));
    EXPECT_EQ(Colours(moved), "232");
    EXPECT_EQ(moved.front(), row7);
    EXPECT_EQ(Cells(moved), to);
    EXPECT_EQ(Rows(*grid),
              (Picture{"..3....", "..2....", "..1....", "..0....", "..1....", "..0..2.", "..1..0."}));

    // Without lists, and with nothing to fall.
    EXPECT_TRUE(grid->ApplyGravity().empty());
}

TEST(Grid, GetTilesInColumnTakesTheTopRunAboveThePreviewRows) {
    // clang-format off
    const auto grid = MakeGrid({
        "1......",
        "1......",
        "2..3...",
        "1.....2",  // row 3: the lowest playing row
        "0.12..2",
        "0.01..2",
        "0.00..2",
    });
    // clang-format on
    struct Case {
        int32_t column;
        std::string colours;
        CellList cells;
        const char* what;
    } cases[] = {
        {0, "11", {{0, 6}, {0, 5}}, "red, red, blue from the top: the two reds, topmost first"},
        {1, "", {}, "empty column"},
        {2, "", {}, "tiles in the preview rows only"},
        {3, "3", {{3, 4}}, "a single tile"},
        {6, "2", {{6, 3}}, "the run stops at the preview rows"},
    };
    for (const Case& c : cases) {
        const TileList run = grid->GetTilesInColumn(c.column);
        EXPECT_EQ(Colours(run), c.colours) << c.what;
        EXPECT_EQ(Cells(run), c.cells) << c.what;
        EXPECT_TRUE(AllInGrid(*grid, run)) << c.what;
    }
}

TEST(Grid, ConnectedTilesFollowEdgesBreadthFirstAboveThePreviewRows) {
    // clang-format off
    const auto grid = MakeGrid({
        ".1.....",
        "11.....",
        "1.1....",  // (2, 4) touches the group only diagonally
        "1......",  // row 3
        "1......",  // row 2: a preview row below the group
        "0000000",
        "0000000",
    });
    // clang-format on
    // Five tiles joined by edges from (0, 3), in breadth-first order: below, left, right, above.
    const TileList group = grid->GetConnectedTiles(*grid->Item(0, 3));
    EXPECT_EQ(Cells(group), (CellList{{0, 3}, {0, 4}, {0, 5}, {1, 5}, {1, 6}}));
    EXPECT_TRUE(AllInGrid(*grid, group));

    EXPECT_EQ(grid->GetConnectedTiles(*grid->Item(2, 4)).size(), 1u);

    // A copy finds the grid's tiles; its own colour is the one followed.
    const TileList fromCopy = grid->GetConnectedTiles(Tile(1, 1, 6));
    EXPECT_EQ(fromCopy.front(), grid->Item(1, 6));
    EXPECT_EQ(fromCopy.size(), 5u);

    EXPECT_THROW((void)grid->GetConnectedTiles(Tile(1, 4, 4)), std::invalid_argument);
}

TEST(Grid, ConnectedTilesStopAtTheSideEdgesInsteadOfWrappingOntoTheNextRow) {
    // Cells are stored row after row, so a neighbour bound off by one at a side edge reads the first
    // cell of the row above (or the last cell of the row below), which here holds the group's colour.
    struct Case {
        const char* what;
        Picture rowsTopFirst;
        IntVector2 start;
        CellList group;
    };
    // clang-format off
    const Case cases[] = {
        {"a member in the last column", {
             "1...",  // row 5: (0, 5) follows (3, 4) in storage
             "..11",  // row 4
             "....", "....", "....", "...."},
         {3, 4}, {{3, 4}, {2, 4}}},
        {"a member in the first column", {
             "11..",  // row 5
             "...1",  // row 4: (3, 4) precedes (0, 5) in storage
             "....", "....", "....", "...."},
         {0, 5}, {{0, 5}, {1, 5}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto grid = MakeGrid(c.rowsTopFirst, 4, 8);
        EXPECT_EQ(Cells(grid->GetConnectedTiles(*grid->Item(c.start))), c.group) << c.what;
    }
}

TEST(Grid, ConnectedTilesAreListedLevelByLevelBelowLeftRightAbove) {
    // clang-format off
    const auto grid = MakeGrid({
        "...1...",  // row 7
        "..112..",  // (2, 6) touches both (2, 5) and (3, 6)
        ".11111.",  // row 5: the start (3, 5) in the middle
        "...12..",
        "...1...",  // row 3
        ".......",
        ".......",
        ".......",
    });
    // clang-format on
    // The start, its four neighbours below, left, right and above, then theirs in the same order; (2, 6)
    // comes once, as the upper neighbour of (2, 5), which is visited before (3, 6).
    const TileList group = grid->GetConnectedTiles(*grid->Item(3, 5));
    EXPECT_EQ(Cells(group),
              (CellList{{3, 5}, {3, 4}, {2, 5}, {4, 5}, {3, 6}, {3, 3}, {1, 5}, {2, 6}, {5, 5}, {3, 7}}));
    EXPECT_EQ(Colours(group), "1111111111");
}
