// Game over: an overflow with time left (greying, three automatic undos, play goes on), an overflow in a
// tutorial game, a time-out between turns and one noticed only after the running turn, and an undo
// request while the board is greyed.
#include <gtest/gtest.h>

#include "events/Events.h"
#include "game/DataCenter.h"
#include "presentation/BoardSceneFixture.h"
#include "presentation/TilePool.h"

namespace PresentationTests {
namespace {

using Stackrise::TilePrefab;
using Stackrise::TilePrefabState;

// Column 0 reaches row 10: three passes push it to row 13, an overflow row.
std::vector<std::string> TallColumn() {
    std::vector<std::string> rows;
    for (int row = 10; row >= 0; --row) rows.push_back(row % 2 ? "1......" : "0......");
    return rows;
}

int CountState(const Stackrise::TilePool& pool, TilePrefabState state) {
    int n = 0;
    for (TilePrefab* visual : pool.GetAllPrefabs()) n += visual->State() == state;
    return n;
}

using GameOverTest = BoardSceneTest;

TEST_F(GameOverTest, AnOverflowWithTimeLeftGreysTheBoardThenTakesBackThreeTurns) {
    const auto game = LoadGame(TallColumn());
    const auto start = Rows(*game->grid);
    Pass();
    RunUntilIdle();
    Pass();
    RunUntilIdle();
    events.clear();
    ClearClips();
    Pass();

    ASSERT_TRUE(engine.RunUntil([this] { return IndexOf("GameOverEvent") >= 0; }, 200));
    EXPECT_TRUE(controller->IsGameOver());
    EXPECT_EQ(Clips(), (std::vector<std::string>{"nextLine", "death"}));
    EXPECT_EQ(game->grid->MaxHeight(), 13);
    // The greying runs from the top row down, two frames per row.
    EXPECT_EQ(CountState(*scene.tilePool, TilePrefabState::Blank), 1);  // row 13 holds one tile
    engine.RunFrames(2);
    EXPECT_EQ(CountState(*scene.tilePool, TilePrefabState::Blank), 2);
    const int all = int(scene.tilePool->GetAllPrefabs().size());
    ASSERT_TRUE(
        engine.RunUntil([&] { return CountState(*scene.tilePool, TilePrefabState::Blank) == all; }, 200));
    EXPECT_EQ(Count("UndoStartEvent(false)"), 0);  // the whole board greys before the revival

    RunUntilIdle();
    EXPECT_FALSE(controller->IsGameOver());
    EXPECT_FALSE(controller->IsExecutingCommands());
    EXPECT_EQ(Count("LevelFailedEvent"), 0);
    EXPECT_EQ(Count("UndoFinishEvent"), 3);
    // The revival first, then the two passes before it (short undos).
    EXPECT_EQ(Count("UndoStartEvent(false)"), 1);
    EXPECT_EQ(Count("UndoStartEvent(true)"), 2);
    EXPECT_LT(IndexOf("GameOverEvent"), IndexOf("UndoStartEvent(false)"));
    EXPECT_EQ(Rows(*game->grid), start);
    EXPECT_EQ(game->undosUsed, 3);
    EXPECT_EQ(CountState(*scene.tilePool, TilePrefabState::Normal),
              int(scene.tilePool->GetAllPrefabs().size()));
    ExpectVisualsOnCells();

    // Play goes on with the clock still running.
    const float clock = game->gameTime;
    EXPECT_GT(clock, 0.0f);
    Pass();
    RunUntilIdle();
    EXPECT_GT(game->gameTime, clock);
    EXPECT_EQ(game->lineNumber, 5);
    ExpectVisualsOnCells();
}

TEST_F(GameOverTest, AnOverflowInATutorialGameEndsIt) {
    const auto game = LoadGame(TallColumn(), 12, 1, true);
    Pass();
    RunUntilIdle();
    Pass();
    RunUntilIdle();
    events.clear();
    Pass();
    ASSERT_TRUE(engine.RunUntil([this] { return IndexOf("LevelFailedEvent") >= 0; }, 400));
    EXPECT_EQ(events, (std::vector<std::string>{"InputBlockEvent(true)", "MoveDataEvent", "EndOfTurnEvent",
                                                "GameOverEvent", "LevelFailedEvent"}));
    EXPECT_EQ(Count("UndoStartEvent(false)"), 0);
    EXPECT_TRUE(controller->IsGameOver());
    EXPECT_TRUE(controller->IsExecutingCommands());
    EXPECT_EQ(controller->RunningTaskCount(), 0);  // clock and sequences all stopped
    EXPECT_EQ(CountState(*scene.tilePool, TilePrefabState::Blank),
              int(scene.tilePool->GetAllPrefabs().size()));
    const float clock = game->gameTime;
    engine.RunFrames(30);
    EXPECT_EQ(game->gameTime, clock);
}

TEST_F(GameOverTest, TheClockRunningOutBetweenTurnsEndsTheGame) {
    const auto game = LoadGame({"1......", "0303030", "3030303", "0303030"}, 4, 1, false, 0.5f);
    Pass();  // the first turn's line starts the clock
    RunUntilIdle();
    ASSERT_TRUE(engine.RunUntil([this] { return IndexOf("LevelFailedEvent") >= 0; }, 200));
    EXPECT_GE(game->gameTime, 0.5f);
    EXPECT_LT(IndexOf("GameOverEvent"), IndexOf("LevelFailedEvent"));
    EXPECT_EQ(Clips().back(), "death");
    EXPECT_EQ(Count("UndoStartEvent(false)"), 0);
    EXPECT_TRUE(controller->IsGameOver());
    EXPECT_TRUE(controller->IsExecutingCommands());  // input stays blocked once the game has ended
}

TEST_F(GameOverTest, ATimeOutDuringATurnIsActedOnAfterTheTurn) {
    const auto game =
        LoadGame({"1......", "1......", "10.....", "22...2.", "0303030", "3030303", "0303030"}, 5);
    game->matchTime = 0.1f;  // runs out long before the turn's removals are shown
    events.clear();
    ASSERT_TRUE(Drag(5, 2));
    ASSERT_TRUE(engine.RunUntil([this] { return IndexOf("LevelFailedEvent") >= 0; }, 400));
    const int endOfTurn = IndexOf("EndOfTurnEvent");
    ASSERT_GE(endOfTurn, 0);
    EXPECT_EQ(IndexOf("ScoreAccumulateEvent(6)"), 2);  // the turn ran whole
    EXPECT_EQ(events[std::size_t(endOfTurn + 1)], "InputBlockEvent(false)");
    EXPECT_GT(IndexOf("GameOverEvent"), endOfTurn);
    EXPECT_EQ(game->score, 12);
}

TEST_F(GameOverTest, AnUndoRequestWhileTheBoardIsGreyRevivesItAndAfterTheEndIsDropped) {
    const auto game = LoadGame(TallColumn(), 12, 1, true);
    Pass();
    RunUntilIdle();
    Pass();
    RunUntilIdle();
    Pass();
    ASSERT_TRUE(engine.RunUntil([this] { return IndexOf("GameOverEvent") >= 0; }, 200));
    Undo();  // during the greying an undo takes the last turn back and the game goes on
    ASSERT_TRUE(engine.RunUntil([this] { return Count("UndoFinishEvent") == 1; }, 200));
    RunUntilIdle();
    EXPECT_EQ(Count("UndoStartEvent(false)"), 1);
    EXPECT_EQ(IndexOf("LevelFailedEvent"), -1);
    EXPECT_FALSE(controller->IsGameOver());
    EXPECT_EQ(game->undosUsed, 1);
    ExpectVisualsOnCells();

    Pass();  // overflows again; this time the tutorial game ends
    ASSERT_TRUE(engine.RunUntil([this] { return IndexOf("LevelFailedEvent") >= 0; }, 400));
    Undo();  // an undo after the end would revive a game whose clock is stopped
    engine.RunFrames(30);
    EXPECT_EQ(Count("UndoStartEvent(false)") + Count("UndoStartEvent(true)"), 1);
    EXPECT_TRUE(controller->IsGameOver());
    EXPECT_EQ(game->undosUsed, 1);
}

TEST_F(GameOverTest, ANewGameAfterTheEndStartsClean) {
    LoadGame(TallColumn(), 12, 1, true);
    for (int i = 0; i < 2; ++i) {
        Pass();
        RunUntilIdle();
    }
    Pass();
    ASSERT_TRUE(engine.RunUntil([this] { return IndexOf("LevelFailedEvent") >= 0; }, 400));
    const auto game = NewGame(7);
    EXPECT_FALSE(controller->IsGameOver());
    EXPECT_FALSE(controller->IsExecutingCommands());
    EXPECT_TRUE(controller->allCommands.empty());
    EXPECT_EQ(CountState(*scene.tilePool, TilePrefabState::Normal), 28);
    EXPECT_EQ(controller->RunningTaskCount(), 1);  // the clock
    ExpectVisualsOnCells();
    Pass();
    RunUntilIdle();
    EXPECT_GT(game->gameTime, 0.0f);
}

}  // namespace
}  // namespace PresentationTests
