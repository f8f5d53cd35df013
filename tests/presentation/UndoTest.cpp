// Undo: a short undo of a pass, a full undo of a turn with removals and falls, and the requests that do
// nothing (an empty stack, a turn still running). The grid, the score and the visuals come back exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "board/ScoreCommand.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/RoundingUtils.h"
#include "presentation/BoardSceneFixture.h"
#include "platform/core/render/SpriteRenderer.h"
#include "presentation/TilePool.h"

namespace PresentationTests {
namespace {

using namespace Nuvik::EventsService;
using Stackrise::TilePrefab;
using Stackrise::TilePrefabState;

// Drag(5, 2) on this board runs a turn of two removals. The 2 on top of column 5 lands on row 3 of
// column 2 and completes 2-2-2 there. Once those are gone, column 0 drops a row and its three 1s
// go as the second group. The last three strings are preview rows, which groups never enter.
const std::vector<std::string> kCombo = {
    "1......", "1......", "10.....", "22...2.", "0303030", "3030303", "0303030",
};

using UndoTest = BoardSceneTest;

// A pass moves and scores nothing, so its undo raises UndoStartEvent with true and, unlike the
// undo of a dragged turn, no ScoreUpdateEvent.
TEST_F(UndoTest, UndoingAPassTakesBackOnlyItsLine) {
    const auto game = LoadGame({"1.2....", "0303030", "3030303", "0303030"});
    const auto before = Rows(*game->grid);
    const std::size_t freeBefore = scene.tilePool->availableTiles.size();
    Pass();
    RunUntilIdle();
    // Drops the pass's own events, so the exact list below holds the undo's alone.
    events.clear();
    Undo();
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"UndoStartEvent(true)", "InputBlockEvent(true)",
                                                "ComboFactorUpdateEvent", "MoveDataEvent", "UndoFinishEvent",
                                                "InputBlockEvent(false)"}));
    EXPECT_EQ(Rows(*game->grid), before);
    // The pass raised the line number from 4 to 5 and the undo lowers it again, while
    // maxLineNumber below keeps the 5 it reached.
    EXPECT_EQ(game->lineNumber, 4);
    EXPECT_TRUE(controller->allCommands.empty());
    EXPECT_EQ(game->undosUsed, 1);
    EXPECT_EQ(game->maxLineNumber, 5);
    // An undo does not erase the log entry of the turn it takes back. It adds one of its own, so
    // the pass and its undo make two.
    ASSERT_EQ(game->moves.size(), 2u);
    EXPECT_TRUE(game->moves[1].IsUndo());
    EXPECT_EQ(scene.tilePool->availableTiles.size(), freeBefore);  // the line's visuals are back
    ExpectVisualsOnCells();
}

// Runs the two-removal turn from a score of 100, undoes it, and compares the grid, score, combo
// factor and line number with those from before. Dragging the same run again then shows that the
// restored state can be played.
TEST_F(UndoTest, AFullUndoRestoresGridScoreAndVisuals) {
    const auto game = LoadGame(kCombo);
    game->score = 100;
    const auto before = Rows(*game->grid);
    // The clock readings at the end of the turn and when the undo is logged.
    float turnEnd = -1.0f, undoLogged = -1.0f;
    // Both handlers capture locals of this test by reference, so they have to be unregistered
    // before it returns.
    EventDispatcher::RegisterEventHandler<EndOfTurnEvent>(this, [&] { turnEnd = game->gameTime; });
    ASSERT_TRUE(Drag(5, 2));
    RunUntilIdle();
    ASSERT_EQ(game->score, 112);
    ASSERT_EQ(game->comboFactor, 2);
    events.clear();
    ClearClips();

    // Registered only now, since the turn raises a MoveDataEvent too. This way the reading can
    // come only from the undo.
    EventDispatcher::RegisterEventHandler<MoveDataEvent>(this, [&] { undoLogged = game->gameTime; });
    Undo();
    EXPECT_TRUE(controller->IsExecutingCommands());
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"UndoStartEvent(false)", "InputBlockEvent(true)",
                                                "ComboFactorUpdateEvent", "ScoreUpdateEvent", "MoveDataEvent",
                                                "UndoFinishEvent", "InputBlockEvent(false)"}));
    // ClearClips ran just before the undo, so an empty list means that taking tiles and the line
    // back plays no clip.
    EXPECT_TRUE(Clips().empty());
    EXPECT_EQ(Rows(*game->grid), before);
    EXPECT_EQ(game->score, 100);
    EXPECT_EQ(game->comboFactor, 1);
    EXPECT_EQ(game->lineNumber, 4);
    EXPECT_TRUE(controller->allCommands.empty());
    // The undo is logged with the play time since the turn ended, to the hundredth of a second.
    ASSERT_GT(undoLogged, turnEnd);
    // Both readings start at -1, so this check and the one above also prove that both handlers ran
    // and that the clock had started by the end of the turn.
    ASSERT_GT(turnEnd, 0.0f);
    // Columns -1 and -1 mark the entry as an undo, and 100 is the score after the points were
    // taken back, not the 112 of the turn.
    EXPECT_EQ(game->moves.back(),
              (Stackrise::MoveData{-1, -1, 1, 100,
                                   Stackrise::RoundingUtils::RoundToHundredths(undoLogged - turnEnd)}));
    EventDispatcher::UnregisterEventHandler<EndOfTurnEvent>(this);
    EventDispatcher::UnregisterEventHandler<MoveDataEvent>(this);
    for (TilePrefab* visual : scene.tilePool->gridTiles) EXPECT_EQ(visual->State(), TilePrefabState::Normal);
    ExpectVisualsOnCells();

    // The board plays on from the restored position.
    ASSERT_TRUE(Drag(5, 2));
    RunUntilIdle();
    // A turn starts from the combo factor the last one left, so reaching 112 again needs the
    // factor back at 1 as well as the score back at 100.
    EXPECT_EQ(game->score, 112);
    ExpectVisualsOnCells();
}

// Steps the undo one frame at a time, because the flags matter only while a visual is above the
// board's top. Lifted and OverUI must both be set there and both be cleared after landing.
TEST_F(UndoTest, TheRunTakenBackTravelsOverTheHeaderAndLandsOnTheBoardAgain) {
    const auto game = LoadGame(kCombo);
    ASSERT_TRUE(Drag(5, 2));
    RunUntilIdle();
    Undo();
    // The centre of the highest row on screen (the grid's rows above it are never shown).
    const float boardTop = static_cast<float>(Stackrise::DataCenter::StaticData()->BoardTotalHeight() - 1);
    int framesOverTheTop = 0;
    // The first frame runs whatever IsIdle says, so the loop cannot end before the undo has had a
    // frame. kFrameBudget stops it if the controller never gets idle.
    for (int frame = 0; frame < kFrameBudget && (frame == 0 || !controller->IsIdle()); ++frame) {
        engine.RunFrames(1);
        for (TilePrefab* visual : scene.tilePool->GetAllPrefabs()) {
            if (visual->GetTransform().LocalPosition().y <= boardTop) continue;
            ++framesOverTheTop;
            EXPECT_TRUE(visual->Lifted()) << "frame " << frame << ": a visual over the board's top, unlifted";
            EXPECT_TRUE(visual->SpriteRenderer()->OverUI()) << "frame " << frame;
        }
    }
    // Without this count the checks in the loop would pass unnoticed if no visual ever rose above
    // the top.
    EXPECT_GT(framesOverTheTop, 0) << "the undo carries the run over the board's top";
    for (TilePrefab* visual : scene.tilePool->gridTiles) {
        EXPECT_FALSE(visual->Lifted()) << "landed again: " << visual->ToString();
        EXPECT_FALSE(visual->SpriteRenderer()->OverUI());
    }
    ExpectVisualsOnCells();
}

TEST_F(UndoTest, AnUndoAtTheScoreCeilingTakesBackOnlyThePointsAdded) {
    // The turn would add 12 points (6 tiles at combo factor 2); the score stops at its ceiling.
    constexpr int32_t kCeiling = std::numeric_limits<int32_t>::max();  // points
    struct Case {
        int32_t scoreBefore;
        int32_t added;
    };
    // From 5 below the ceiling only 5 of the 12 points fit, and from the ceiling none do. The
    // command must store what was really added: taking back the full 12 would leave the first case
    // 7 points below its start.
    for (const Case c : {Case{kCeiling - 5, 5}, Case{kCeiling, 0}}) {
        const auto game = LoadGame(kCombo);
        game->score = c.scoreBefore;
        ASSERT_TRUE(Drag(5, 2));
        RunUntilIdle();
        EXPECT_EQ(game->score, kCeiling);
        std::shared_ptr<ScoreCommand> points;
        // The score command is not last on the stack, as the new line is pushed after it, so it is
        // searched for by type.
        for (const auto& command : controller->allCommands) {
            if (auto score = std::dynamic_pointer_cast<ScoreCommand>(command)) points = score;
        }
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->score, c.added) << "from " << c.scoreBefore;

        Undo();
        RunUntilIdle();
        EXPECT_EQ(game->score, c.scoreBefore);
    }
}

// Mixes both kinds of undo: pass, drag, pass, then three undos in reverse order. The drag still
// works after the first pass because the whole board has risen by one row, keeping the 2s level
// with each other.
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
    // positions holds the start, the board after the pass and the board after the drag. The last
    // pass is not recorded, since undoing it must lead to positions[2]; the next undos lead to [1]
    // and [0].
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
    // Gives a wrongly started undo a few frames to raise an event or log a move before the checks.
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
    // The drag still reports true here, so its refusal shows only in the single logged move and
    // the empty usedTiles below.
    ASSERT_TRUE(Drag(0, 1));
    RunUntilIdle();
    // Both forms are counted, because the flag depends on the kind of turn that would be undone.
    EXPECT_EQ(Count("UndoStartEvent(false)") + Count("UndoStartEvent(true)"), 0);
    EXPECT_EQ(game->moves.size(), 1u);  // only the first turn ran
    EXPECT_EQ(game->undosUsed, 0);
    EXPECT_TRUE(scene.tilePool->usedTiles.empty());  // the refused hold left no markers
    ExpectVisualsOnCells();
}

}  // namespace
}  // namespace PresentationTests
