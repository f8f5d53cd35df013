// BoardLogic: moves, removal of groups, gravity, new lines, overflow, and the run that does not fit.
#include <gtest/gtest.h>

#include <stdexcept>

#include "board/BoardFixture.h"
#include "board/BoardLogic.h"

using BoardTest::AllInGrid;
using BoardTest::Cells;
using BoardTest::Colours;
using BoardTest::MakeGrid;
using BoardTest::NoneInGrid;
using BoardTest::Picture;
using BoardTest::Rows;
using Stackrise::BoardLogic;
using Stackrise::IntVector2;
using Stackrise::TileList;
using CellList = std::vector<IntVector2>;

namespace {

// Sets up a board at level 1. The three lowest rows of a picture are the preview rows, which a
// move neither lifts nor counts as part of a run, so playable tiles start at row 3.
BoardLogic LogicOn(const Picture& picture) {
    BoardLogic logic;
    logic.SetGrid(MakeGrid(picture));
    logic.SetLevel(1);
    return logic;
}

}  // namespace

TEST(BoardLogic, AMoveStacksTheTopRunOnTheDestination) {
    // clang-format off
    BoardLogic logic = LogicOn({
        "1......",
        "1......",
        "2......",  // row 3
        "0123012",
        "1230123",
        "2301230",
    });
    // clang-format on
    const auto move = logic.PerformMove(0, 4);
    // Column 4 holds only preview rows: the run lands from row 3 up.
    // clang-format off
    const Picture expected{
        "....1..",
        "2...1..",
        "0123012",
        "1230123",
        "2301230",
    };
    // clang-format on
    EXPECT_EQ(Rows(*logic.grid), expected);
    // The run is the two 1s in rows 5 and 4, listed from the top down. The 2 below them has
    // another colour and stays.
    EXPECT_EQ(Cells(move->originalTiles), (CellList{{0, 5}, {0, 4}}));
    EXPECT_EQ(Cells(move->movedTiles), (CellList{{4, 3}, {4, 4}})) << "the topmost source tile lands lowest";
    EXPECT_EQ(Colours(move->movedTiles), "11");
    // Copies keep the positions and colours recorded by this step, whatever later steps do to the
    // grid's own tiles.
    EXPECT_TRUE(NoneInGrid(*logic.grid, move->movedTiles)) << "the command holds copies";
    EXPECT_TRUE(NoneInGrid(*logic.grid, move->originalTiles));
}

TEST(BoardLogic, MovesThatChangeNothing) {
    // clang-format off
    const Picture picture{
        "3......",
        "3......",
        "1......",
        "0123012",
        "1230123",
        "2301230",
    };
    // clang-format on
    BoardLogic logic = LogicOn(picture);
    // Column 1 has no tile above the preview rows: nothing moves.
    const auto empty = logic.PerformMove(1, 0);
    // A move with nothing to lift still returns a command, with empty lists, so callers can read
    // it without a null check.
    EXPECT_TRUE(empty->originalTiles.empty());
    EXPECT_TRUE(empty->movedTiles.empty());
    EXPECT_EQ(Rows(*logic.grid), picture);

    // Putting a run back on its own column keeps the colours.
    const auto same = logic.PerformMove(0, 0);
    // The command lists both tiles although the picture is the same as before: the 3s were lifted
    // from rows 5 and 4 and set down again in rows 4 and 5.
    EXPECT_EQ(same->movedTiles.size(), 2u);
    EXPECT_EQ(Rows(*logic.grid), picture);

    // Columns run from 0 to 6, so 7 as destination and -1 as source lie just outside on either
    // side.
    EXPECT_THROW((void)logic.PerformMove(0, 7), std::out_of_range);
    EXPECT_THROW((void)logic.PerformMove(-1, 2), std::out_of_range);
    EXPECT_EQ(Rows(*logic.grid), picture) << "a bad destination is refused before anything moves";
}

TEST(BoardLogic, ARunThatWouldPassTheTopRowLeavesTheGridUnchanged) {
    // Column 0: a run of eight 1s (rows 3-10); column 1 reaches row 12.
    Picture picture(13, "12.....");
    // Strings are stored top row first, so row 0 is index 12. These three are the preview rows.
    for (int row = 0; row < 3; ++row) picture[std::size_t(12 - row)] = "0000000";
    picture[0] = ".2.....";
    picture[1] = ".2.....";
    BoardLogic logic = LogicOn(picture);
    ASSERT_EQ(logic.grid->MaxHeight(1), 12);
    // Column 0 has eleven tiles in rows 0 to 10, but the call returns the eight above the preview
    // rows. Column 1 is filled up to row 12, leaving seven free rows, 13 to 19, so the run is one
    // tile too long.
    ASSERT_EQ(logic.grid->GetTilesInColumn(0).size(), 8u);
    // The list shares the grid's tile objects, so comparing it later shows whether a tile was
    // replaced by an equal one, which the picture cannot tell.
    const TileList before = logic.grid->GetAllTiles();

    const auto move = logic.PerformMove(0, 1);
    EXPECT_TRUE(move->originalTiles.empty());
    EXPECT_TRUE(move->movedTiles.empty());
    EXPECT_EQ(Rows(*logic.grid), picture);
    EXPECT_EQ(logic.grid->GetAllTiles(), before) << "the same tile objects stay in the same cells";
    EXPECT_TRUE(AllInGrid(*logic.grid, before));
    EXPECT_FALSE(logic.IsGameOver());

    // Seven tiles fit exactly (rows 13-19) and overflow the board.
    logic.grid->SetItem(0, 3, std::make_shared<Stackrise::Tile>(3, 0, 0));
    // The 3 placed in row 3 cuts the run to the seven 1s in rows 4 to 10. Stacked on row 12 they
    // end at row 19, the top row of the grid, which is allowed although the game is then over.
    const auto fits = logic.PerformMove(0, 1);
    EXPECT_EQ(fits->movedTiles.size(), 7u);
    EXPECT_EQ(logic.grid->MaxHeight(1), 19);
    EXPECT_TRUE(logic.IsGameOver());
}

// Each case plays a move, a combo and gravity in that order, as the combo looks for groups
// starting from the tiles the move has just set down. The expected text lists the removed colours,
// and an empty text means no removal.
TEST(BoardLogic, ComboRemovesGroupsThatTouchTheGivenTiles) {
    struct Case {
        Picture before;
        int32_t source;
        int32_t dest;
        std::string removed;
        Picture after;
        const char* what;
        // clang-format off
    } cases[] = {
        {{
             "..1....",
             "1.1....",  // the 1 at (0, 4) is left of the lower landing cell
             "213....",
             "0000000",
             "0000000",
             "0000000",
         },
         2, 1, "1111",
         {
             "2.3....",
             "0000000",
             "0000000",
             "0000000",
         },
         "two dropped on a same-colour top next to another: one group of four"},
        {{
             "2......",
             "1......",
             "3......",
             "0000000",
             "0000000",
             "0000000",
         },
         0, 1, "",
         {
             "1......",
             "32.....",
             "0000000",
             "0000000",
             "0000000",
         },
         "no group of three: nothing removed"},
        {{
             "......2",
             "22.2231",
             "0000000",
             "0000000",
             "0000000",
         },
         6, 2, "22222",
         {
             ".....31",
             "0000000",
             "0000000",
             "0000000",
         },
         "one tile joins two pairs: one group of five"},
        {{
             ".....1.",
             "333..2.",
             "0000000",
             "0000000",
             "0000000",
         },
         5, 6, "",
         {
             "333..21",
             "0000000",
             "0000000",
             "0000000",
         },
         "a group elsewhere stays until a moved tile joins it"},
    };
    // clang-format on
    for (const Case& c : cases) {
        BoardLogic logic = LogicOn(c.before);
        const auto move = logic.PerformMove(c.source, c.dest);
        // The combo receives the move's copies, not the grid's objects, so it has to find the
        // matching tiles by their cells.
        const auto remove = logic.PerformCombo(move->movedTiles);
        (void)logic.PerformGravity();
        EXPECT_EQ(Colours(remove->tiles), c.removed) << c.what;
        // None of these removals leaves a tile hanging, so gravity must not change the picture
        // either.
        EXPECT_EQ(Rows(*logic.grid), c.after) << c.what;
    }
}

TEST(BoardLogic, ComboAddsAGroupOnceAndListsTheCellsItEmptied) {
    // clang-format off
    BoardLogic logic = LogicOn({
        "1......",
        "1......",
        "21.....",
        "0000000",
        "0000000",
        "0000000",
    });
    // clang-format on
    const auto move = logic.PerformMove(0, 1);  // both moved tiles are in the one group
    const auto remove = logic.PerformCombo(move->movedTiles);
    // The group is listed from the first moved tile, which landed at (1, 4), then the tile below
    // it, then the one above. The second moved tile at (1, 5) belongs to the same group and must
    // not add it again, so there are three entries and not six.
    EXPECT_EQ(Cells(remove->tiles), (CellList{{1, 4}, {1, 3}, {1, 5}}));
    EXPECT_TRUE(NoneInGrid(*logic.grid, remove->tiles));
    // Removed cells hold null until gravity or a new line fills them.
    for (const IntVector2 cell : Cells(remove->tiles)) EXPECT_EQ(logic.grid->Item(cell), nullptr);
}

TEST(BoardLogic, GravityAfterARemovalInTheMiddleOfAColumn) {
    // clang-format off
    BoardLogic logic = LogicOn({
        "3......",
        "2......",
        "1......",
        "1......",
        "2......",  // row 3
        "0000000",
        "0000000",
        "0000000",
    });
    // clang-format on
    logic.grid->RemoveTiles({logic.grid->Item(0, 4), logic.grid->Item(0, 5)});
    // Rows 4 and 5 are now empty, with a 2 and a 3 above them in rows 6 and 7. Both fall by two
    // rows.
    const auto gravity = logic.PerformGravity();
    // The start and final positions are parallel lists, lowest tile first: (0, 6) goes to (0, 4)
    // and (0, 7) to (0, 5). The 2 in row 3 does not move and is not listed.
    EXPECT_EQ(gravity->startPositions, (CellList{{0, 6}, {0, 7}}));
    EXPECT_EQ(gravity->finalPositions, (CellList{{0, 4}, {0, 5}}));
    EXPECT_EQ(Cells(gravity->updatedTiles), gravity->finalPositions);
    EXPECT_EQ(Colours(gravity->updatedTiles), "23");
    EXPECT_TRUE(NoneInGrid(*logic.grid, gravity->updatedTiles));
}

// Each new line goes into row 0 and pushes what is there up by one, so the line pushed first ends
// up above the second.
TEST(BoardLogic, NewLinesEnterAtRowZeroAndCanOverflowTheBoard) {
    BoardLogic logic;
    logic.SetGrid(std::make_shared<Stackrise::Grid>(7, 20));
    logic.SetLevel(1);
    const auto first = logic.PerformNewLine(0);
    const auto second = logic.PerformNewLine(1);
    EXPECT_EQ(Rows(*logic.grid), (Picture{"0020202", "0210112"}));
    EXPECT_EQ(Cells(second->tiles), (CellList{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}));
    // The first command still shows its own line after the second push has moved those tiles to
    // row 1.
    EXPECT_EQ(Colours(first->tiles), "0020202");
    EXPECT_TRUE(NoneInGrid(*logic.grid, second->tiles));

    // A column reaching row 12 reaches row 13 after the next line: the board has overflowed.
    for (int32_t row = 2; row <= 12; ++row) {
        logic.grid->SetItem(3, row, std::make_shared<Stackrise::Tile>(1, 0, 0));
    }
    EXPECT_FALSE(logic.IsGameOver());
    (void)logic.PerformNewLine(2);
    EXPECT_EQ(logic.grid->MaxHeight(3), 13);
    EXPECT_TRUE(logic.IsGameOver());
}

// Filling a new board pushes lines without commands; the board must come out as the recorded pushes
// leave it, white lines and the switch to four colours included, whether the lines come one by one or
// several at once, onto an empty board or one that is nearly full (tiles pushed out at the top).
TEST(BoardLogic, LinesInsertedWithoutCommandsMatchRecordedPushes) {
    for (const int32_t level : {1, 7, 1234}) {
        // A batch of 1 compares line by line, while 4 and 6 check that several lines inserted
        // together keep their order. At least 30 lines go into 20 rows, so the later batches also
        // push tiles out at the top.
        for (const int32_t batch : {1, 4, 6}) {
            BoardLogic recorded;
            BoardLogic inserted;
            for (BoardLogic* logic : {&recorded, &inserted}) {
                logic->SetGrid(std::make_shared<Stackrise::Grid>(7, 20));
                logic->SetLevel(level);
            }
            for (int32_t line = 0; line < 30; line += batch) {
                for (int32_t i = 0; i < batch; ++i) (void)recorded.PerformNewLine(line + i);
                inserted.InsertNewLines(line, batch);
                ASSERT_EQ(Rows(*inserted.grid), Rows(*recorded.grid))
                    << "level " << level << " lines " << line << " + " << batch;
                // The picture shows colours alone, so a tile whose stored position was not updated
                // during the shift would go unnoticed without this check.
                for (const Stackrise::TilePtr& tile : inserted.grid->GetAllTiles())
                    ASSERT_EQ(inserted.grid->Item(tile->position), tile);
            }
        }
    }

    BoardLogic narrow;
    narrow.SetGrid(std::make_shared<Stackrise::Grid>(5, 20));
    narrow.SetLevel(1);
    EXPECT_THROW(narrow.InsertNewLines(0, 4), std::logic_error);
    // A height of -1 means the grid is empty. The width has to be checked before anything is
    // shifted or placed, or a refused batch would leave a half-filled board.
    EXPECT_EQ(narrow.grid->MaxHeight(), -1) << "nothing was inserted";
}

TEST(BoardLogic, StepsWithoutAUsableGridOrLineAreRefused) {
    // A new BoardLogic has no grid until SetGrid is called. Both a step and a plain query must
    // throw in that state.
    BoardLogic noGrid;
    EXPECT_THROW((void)noGrid.PerformMove(0, 1), std::logic_error);
    EXPECT_THROW((void)noGrid.IsGameOver(), std::logic_error);

    BoardLogic finite;
    finite.SetGrid(std::make_shared<Stackrise::Grid>(7, 20));
    // The level is assigned directly, bypassing SetLevel, so the test decides its data.
    finite.levelMap.currentLevel = Stackrise::LevelData(1, 7, 3, 4, 1, 0, 0);
    EXPECT_THROW((void)finite.PerformNewLine(4), std::logic_error) << "past the end of a finite level";

    BoardLogic narrow;
    narrow.SetGrid(std::make_shared<Stackrise::Grid>(5, 20));
    narrow.SetLevel(1);
    // A line holds seven tiles and this grid has five columns. The recorded push refuses it just
    // as InsertNewLines does, with the grid left empty.
    EXPECT_THROW((void)narrow.PerformNewLine(0), std::logic_error);
    EXPECT_EQ(narrow.grid->MaxHeight(), -1) << "nothing was inserted";
}
