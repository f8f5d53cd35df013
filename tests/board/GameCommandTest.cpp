// Commands: they hold copies of tiles, and taking them back in reverse order restores the grid.
#include <gtest/gtest.h>

#include <memory>
#include <stack>
#include <stdexcept>

#include "board/BoardFixture.h"
#include "board/BoardLogic.h"
#include "board/ForwardCommand.h"
#include "board/GameCommand.h"
#include "board/ScoreCommand.h"

using BoardTest::MakeGrid;
using BoardTest::NoneInGrid;
using BoardTest::Picture;
using BoardTest::Rows;
using Nuvik::EventsService::ForwardCommand;
using Nuvik::EventsService::GameCommand;
using Nuvik::EventsService::GravityCommand;
using Nuvik::EventsService::MoveCommand;
using Nuvik::EventsService::NewLineCommand;
using Nuvik::EventsService::RemoveCommand;
using Nuvik::EventsService::ScoreCommand;
using Stackrise::BoardLogic;
using Stackrise::IntVector2;
using Stackrise::Tile;
using Stackrise::TileList;

namespace {

// A board where moving column 6 onto column 2 removes the row of 3s, lets the 1s above fall next to
// the 1 at (0, 3) and removes that second group too.
// clang-format off
const Picture kTwoStepBoard{
    "11.....",
    "33.....",
    "122...3",
    "0000000",
    "0000000",
    "0000000",
};
// clang-format on

// Plays a whole turn the way the turn driver does, stacking every command.
std::stack<std::shared_ptr<GameCommand>> PlayTurn(BoardLogic& logic, int32_t source, int32_t dest,
                                                  int32_t line) {
    std::stack<std::shared_ptr<GameCommand>> commands;
    const auto move = logic.PerformMove(source, dest);
    commands.push(move);
    // The first check starts from the tiles just moved. Later passes start from the tiles that
    // fell, since only a tile that changed cell can have gained a new neighbour.
    TileList toCheck = move->movedTiles;
    int32_t removed = 0;
    while (!toCheck.empty()) {
        const auto remove = logic.PerformCombo(toCheck);
        // Leaving before the push keeps a removal that took nothing off the stack.
        if (remove->tiles.empty()) break;
        removed += int32_t(remove->tiles.size());
        commands.push(remove);
        const auto gravity = logic.PerformGravity();
        // Pushed even when nothing fell, so each successful removal adds exactly two commands. An
        // empty updatedTiles then ends the loop.
        commands.push(gravity);
        toCheck = gravity->updatedTiles;
    }
    // One score command covers the whole turn, with the tiles of all removals summed. It is pushed
    // even when that sum is 0.
    commands.push(std::make_shared<ScoreCommand>(removed));
    commands.push(logic.PerformNewLine(line));
    return commands;
}

}  // namespace

TEST(GameCommand, CopyTilesListMakesNewTilesInOrder) {
    const TileList tiles{std::make_shared<Tile>(1, 2, 3), std::make_shared<Tile>(0, 4, 5)};
    const TileList copies = GameCommand::CopyTilesList(tiles);
    ASSERT_EQ(copies.size(), 2u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Compares the pointers, so a list that merely shared the tiles would fail here, while the
        // next two checks compare the contents.
        EXPECT_NE(copies[i], tiles[i]);
        EXPECT_EQ(copies[i]->type, tiles[i]->type);
        EXPECT_EQ(copies[i]->position, tiles[i]->position);
    }
}

TEST(GameCommand, CommandsKeepTheirOwnCopies) {
    auto grid = MakeGrid({"12....."});
    const TileList row = grid->GetAllTiles();
    const RemoveCommand remove(row);
    const MoveCommand move(row, row);
    const NewLineCommand line(row);
    // The two position lists run parallel to the tiles: tile i falls from entry i of the first to
    // entry i of the second, here one row down.
    const GravityCommand gravity(row, {{0, 1}, {1, 1}}, {{0, 0}, {1, 0}});
    for (const TileList* list :
         {&remove.tiles, &move.originalTiles, &move.movedTiles, &line.tiles, &gravity.updatedTiles}) {
        EXPECT_TRUE(NoneInGrid(*grid, *list));
    }
    // Changes the live tile through its pointer after the commands were built. A command still
    // sharing that object would now show type 3 at (6, 6).
    row[0]->type = 3;
    row[0]->position = IntVector2(6, 6);
    EXPECT_EQ(remove.tiles[0]->type, 1);
    EXPECT_EQ(gravity.updatedTiles[0]->position, IntVector2(0, 0));
    EXPECT_EQ(ScoreCommand(12).score, 12);

    // Two tiles with only one start position break the one-to-one pairing, so the constructor
    // throws.
    EXPECT_THROW(GravityCommand(row, {{0, 1}}, {{0, 0}, {1, 0}}), std::invalid_argument);
}

TEST(GameCommand, UndoingATurnInReverseOrderRestoresTheGrid) {
    BoardLogic logic;
    logic.SetGrid(MakeGrid(kTwoStepBoard));
    logic.SetLevel(1);
    const Picture before = Rows(*logic.grid);

    auto commands = PlayTurn(logic, 6, 2, 4);
    // The 3s go first, then the two fallen 1s and the 1 at (0, 3). That gives one move, two pairs
    // of removal and gravity, one score and one new line: 1 + 4 + 1 + 1 = 7. The second gravity
    // moves nothing but still counts.
    ASSERT_EQ(commands.size(), 7u) << "move, two removal steps, score, new line";
    // Without this, a turn that changed nothing would pass the final comparison too.
    EXPECT_NE(Rows(*logic.grid), before);

    while (!commands.empty()) {
        commands.top()->UndoOn(*logic.grid);
        commands.pop();
    }
    EXPECT_EQ(Rows(*logic.grid), before);
}

TEST(GameCommand, EachCommandTakesItsOwnStepBack) {
    BoardLogic logic;
    logic.SetGrid(MakeGrid(kTwoStepBoard));
    logic.SetLevel(1);
    // Undoes the command at once, so each step has to be performed again before the next one can
    // build on it.
    const auto check = [&](const std::shared_ptr<GameCommand>& command, const Picture& expected) {
        command->UndoOn(*logic.grid);
        EXPECT_EQ(Rows(*logic.grid), expected);
    };

    Picture state = Rows(*logic.grid);
    auto move = logic.PerformMove(6, 2);
    check(move, state);

    move = logic.PerformMove(6, 2);
    state = Rows(*logic.grid);
    const auto remove = logic.PerformCombo(move->movedTiles);
    ASSERT_FALSE(remove->tiles.empty());
    check(remove, state);

    (void)logic.PerformCombo(move->movedTiles);
    // Taken after the removal and before the fall, so the expected picture still has the gap under
    // the two 1s.
    state = Rows(*logic.grid);
    const auto gravity = logic.PerformGravity();
    ASSERT_FALSE(gravity->updatedTiles.empty());
    check(gravity, state);
    // The fallen tiles' own objects are back at their start cells.
    EXPECT_EQ(logic.grid->Item(gravity->startPositions[0]), gravity->updatedTiles[0]);

    // A new line comes after the falls (its undo closes every gap, as a board between turns has none).
    (void)logic.PerformGravity();
    state = Rows(*logic.grid);
    check(logic.PerformNewLine(0), state);

    // Neither command touches the tiles, so undoing them must leave the picture from before the
    // new line.
    check(std::make_shared<ScoreCommand>(30), state);
    check(std::make_shared<ForwardCommand>(), state);
}
