// Undo: a short undo of a pass, a full undo of a turn with removals and falls, and the requests that do
// nothing (an empty stack, a turn still running). The grid, the score and the visuals come back exactly.
#include <gtest/gtest.h>

#include "events/Events.h"
#include "game/DataCenter.h"
#include "presentation/BoardSceneFixture.h"
#include "presentation/TilePool.h"

namespace PresentationTests {
namespace {

using Stackrise::TilePrefab;
using Stackrise::TilePrefabState;

const std::vector<std::string> kCombo = {
    "1......", "1......", "10.....", "22...2.", "0303030", "3030303", "0303030",
};

using UndoTest = BoardSceneTest;

TEST_F(UndoTest, UndoingAPassTakesBackOnlyItsLine) {
    const auto game = LoadGame({"1.2....", "0303030", "3030303", "0303030"});
    const auto before = Rows(*game->grid);
    const std::size_t freeBefore = scene.tilePool->availableTiles.size();
    Pass();
    RunUntilIdle();
    events.clear();
    Undo();
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"UndoStartEvent(true)", "InputBlockEvent(true)",
                                                "ComboFactorUpdateEvent", "MoveDataEvent", "UndoFinishEvent",
                                                "InputBlockEvent(false)"}));
    EXPECT_EQ(Rows(*game->grid), before);
    EXPECT_EQ(game->lineNumber, 4);
    EXPECT_TRUE(controller->allCommands.empty());
    EXPECT_EQ(game->undosUsed, 1);
    EXPECT_EQ(game->maxLineNumber, 5);
    ASSERT_EQ(game->moves.size(), 2u);
    EXPECT_TRUE(game->moves[1].IsUndo());
    EXPECT_EQ(scene.tilePool->availableTiles.size(), freeBefore);  // the line's visuals are back
    ExpectVisualsOnCells();
}

TEST_F(UndoTest, AFullUndoRestoresGridScoreAndVisuals) {
    const auto game = LoadGame(kCombo);
    game->score = 100;
    const auto before = Rows(*game->grid);
    ASSERT_TRUE(Drag(5, 2));
    RunUntilIdle();
    ASSERT_EQ(game->score, 112);
    ASSERT_EQ(game->comboFactor, 2);
    events.clear();
    ClearClips();

    Undo();
    EXPECT_TRUE(controller->IsExecutingCommands());
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"UndoStartEvent(false)", "InputBlockEvent(true)",
                                                "ComboFactorUpdateEvent", "ScoreUpdateEvent", "MoveDataEvent",
                                                "UndoFinishEvent", "InputBlockEvent(false)"}));
    EXPECT_TRUE(Clips().empty());
    EXPECT_EQ(Rows(*game->grid), before);
    EXPECT_EQ(game->score, 100);
    EXPECT_EQ(game->comboFactor, 1);
    EXPECT_EQ(game->lineNumber, 4);
    EXPECT_TRUE(controller->allCommands.empty());
    EXPECT_EQ(game->moves.back(), (Stackrise::MoveData{-1, -1, 1, 100, game->moves.back().moveTime}));
    for (TilePrefab* visual : scene.tilePool->gridTiles) EXPECT_EQ(visual->State(), TilePrefabState::Normal);
    ExpectVisualsOnCells();

    // The board plays on from the restored position.
    ASSERT_TRUE(Drag(5, 2));
    RunUntilIdle();
    EXPECT_EQ(game->score, 112);
    ExpectVisualsOnCells();
}

TEST_F(UndoTest, UndoesGoBackTurnByTurn) {
    const auto game = LoadGame(kCombo);
    std::vector<std::vector<std::string>> positions{Rows(*game->grid)};
    Pass();
    RunUntilIdle();
    positions.push_back(Rows(*game->grid));
    ASSERT_TRUE(Drag(5, 2));
    RunUntilIdle();
    positions.push_back(Rows(*game->grid));
    Pass();
    RunUntilIdle();
    for (int i = 2; i >= 0; --i) {
        Undo();
        RunUntilIdle();
        EXPECT_EQ(Rows(*game->grid), positions[std::size_t(i)]) << "after undo " << 3 - i;
        ExpectVisualsOnCells();
    }
    EXPECT_EQ(game->lineNumber, 4);
    EXPECT_EQ(game->undosUsed, 3);
}

TEST_F(UndoTest, UndoOnAnEmptyStackDoesNothing) {
    const auto game = LoadGame(kCombo);
    events.clear();
    Undo();
    engine.RunFrames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(game->undosUsed, 0);
    EXPECT_TRUE(game->moves.empty());
}

TEST_F(UndoTest, RequestsDuringATurnAreDropped) {
    const auto game = LoadGame(kCombo);
    ASSERT_TRUE(Drag(5, 2));
    engine.RunFrames(2);
    events.clear();
    Undo();
    Pass();
    ASSERT_TRUE(Drag(0, 1));
    RunUntilIdle();
    EXPECT_EQ(Count("UndoStartEvent(false)") + Count("UndoStartEvent(true)"), 0);
    EXPECT_EQ(game->moves.size(), 1u);  // only the first turn ran
    EXPECT_EQ(game->undosUsed, 0);
    EXPECT_TRUE(scene.tilePool->usedTiles.empty());  // the refused hold left no markers
    ExpectVisualsOnCells();
}

}  // namespace
}  // namespace PresentationTests
