// The turn driver through whole turns: the board fill, a held run shown over the columns, turns with one
// and two removal steps, a pass, the clips of lines and removals, the bursts, pausing, and a pool too
// small for a full board with a held run. Every scenario ends with the visuals standing on their cells.
#include <gtest/gtest.h>

#include "board/ForwardCommand.h"
#include "board/ScoreCommand.h"
#include "effects/VFXPool.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "platform/core/Log.h"
#include "platform/core/render/Light2D.h"
#include "platform/core/render/ParticleSystem.h"
#include "presentation/BoardSceneFixture.h"
#include "presentation/TilePool.h"

namespace PresentationTests {
namespace {

using namespace Nuvik::EventsService;
using Stackrise::DataCenter;
using Stackrise::TilePrefab;
using Stackrise::TilePrefabState;

// Preview rows that never take part in a group (groups never enter them).
const std::vector<std::string> kPreview = {"0303030", "3030303", "0303030"};

std::vector<std::string> WithPreview(std::vector<std::string> playing) {
    playing.insert(playing.end(), kPreview.begin(), kPreview.end());
    return playing;
}

// The kinds of command on the stack, oldest first.
std::vector<std::string> StackKinds(const Stackrise::BoardController& controller) {
    std::vector<std::string> kinds;
    for (const auto& command : controller.allCommands) {
        if (std::dynamic_pointer_cast<MoveCommand>(command))
            kinds.emplace_back("Move");
        else if (std::dynamic_pointer_cast<RemoveCommand>(command))
            kinds.emplace_back("Remove");
        else if (std::dynamic_pointer_cast<GravityCommand>(command))
            kinds.emplace_back("Gravity");
        else if (std::dynamic_pointer_cast<ScoreCommand>(command))
            kinds.emplace_back("Score");
        else if (std::dynamic_pointer_cast<NewLineCommand>(command))
            kinds.emplace_back("NewLine");
        else if (std::dynamic_pointer_cast<ForwardCommand>(command))
            kinds.emplace_back("Forward");
    }
    return kinds;
}

using TurnTest = BoardSceneTest;

TEST_F(TurnTest, ANewGameFillsFourLinesAndRisesOntoItsCells) {
    DataCenter::NewGameData(1, false);
    const auto game = DataCenter::GameData();
    EXPECT_EQ(game->lineNumber, 4);
    EXPECT_EQ(game->LinesCleared(), 0);
    EXPECT_EQ(game->grid->MaxHeight(), 3);
    EXPECT_EQ(Rows(*game->grid)[19 - 3], "0020202");  // line 0 of seed 1 has risen to row 3
    EXPECT_EQ(events, (std::vector<std::string>{"GameDataLoadedEvent", "InputBlockEvent(true)"}));
    EXPECT_TRUE(controller->allCommands.empty());

    // The board starts three rows low and rises.
    ASSERT_EQ(scene.tilePool->gridTiles.size(), 28u);
    TilePrefab* first = scene.tilePool->gridTiles.front();
    const float startY = first->GetTransform().LocalPosition().y;
    EXPECT_FLOAT_EQ(startY, float(first->Tile().position.y) - 3.0f + 0.01f);
    engine.RunFrames(5);
    EXPECT_GT(first->GetTransform().LocalPosition().y, startY);
    EXPECT_LT(first->GetTransform().LocalPosition().y, float(first->Tile().position.y));

    RunUntilIdle();
    EXPECT_FALSE(controller->IsExecutingCommands());
    EXPECT_EQ(events.back(), "InputBlockEvent(false)");
    EXPECT_EQ(game->gameTime, 0.0f);  // the clock waits for the first turn's line
    ExpectVisualsOnCells();
}

TEST_F(TurnTest, AHeldRunHoversOverEachColumnAndGoesBackOnItsCells) {
    LoadGame(WithPreview({
        "...1.2.",
        "...1.2.",
        "...0.2.",
    }));
    const int eventsBefore = int(events.size());
    ColumnSelectedEvent select(3);
    EventDispatcher::Raise(select);
    ASSERT_TRUE(select.IsColumnSelected());
    ASSERT_EQ(controller->selectedTiles.size(), 2u);
    ASSERT_EQ(controller->sourceMarkers.size(), 2u);
    for (TilePrefab* marker : controller->sourceMarkers) {
        EXPECT_EQ(marker->State(), TilePrefabState::Marker);
        EXPECT_FLOAT_EQ(marker->GetTransform().LocalPosition().z, Stackrise::BoardController::kMarkerDepth);
        EXPECT_EQ(scene.tilePool->GetPrefabAt(marker->Tile().position) != marker, true);
    }
    for (TilePrefab* held : controller->selectedTiles) EXPECT_EQ(held->State(), TilePrefabState::Grabbed);
    EXPECT_TRUE(scene.pointColumn->Enabled());
    // Over its own column the run stands on its own cells; the light is at T/2 + h - 1 = 6.5 + 5 - 1.
    ExpectVisualsOnCells();
    EXPECT_EQ(scene.pointColumn->GetTransform().LocalPosition(), (Platform::Vector3{3.0f, 10.5f, 0.0f}));

    auto heldAt = [this](std::size_t i) {
        return controller->selectedTiles[i]->GetTransform().LocalPosition();
    };
    EventDispatcher::Raise(ColumnSlideEvent(3, 4));  // column 4 holds its preview tiles only (h = 2)
    EXPECT_EQ(heldAt(0), (Platform::Vector3{4.0f, 3.0f, 0.0f}));
    EXPECT_EQ(heldAt(1), (Platform::Vector3{4.0f, 4.0f, 0.0f}));
    EventDispatcher::Raise(ColumnSlideEvent(3, 5));  // column 5 reaches row 5
    EXPECT_EQ(heldAt(0), (Platform::Vector3{5.0f, 6.0f, 0.0f}));
    EXPECT_EQ(heldAt(1), (Platform::Vector3{5.0f, 7.0f, 0.0f}));
    EXPECT_EQ(scene.pointColumn->GetTransform().LocalPosition(), (Platform::Vector3{5.0f, 12.5f, 0.0f}));
    EXPECT_EQ(scene.pointColumn->Color(), TilePrefab::DefaultColors()[1]);

    EventDispatcher::Raise(ColumnSlideEvent(3, 4));
    EventDispatcher::Raise(ColumnSlideEvent(3, 3));
    EventDispatcher::Raise(ColumnDropEvent(3, 3));
    EXPECT_TRUE(controller->sourceMarkers.empty());
    EXPECT_TRUE(controller->selectedTiles.empty());
    EXPECT_TRUE(scene.tilePool->usedTiles.empty());
    EXPECT_FALSE(scene.pointColumn->Enabled());
    for (TilePrefab* visual : scene.tilePool->gridTiles) EXPECT_EQ(visual->State(), TilePrefabState::Normal);
    EXPECT_EQ(int(events.size()), eventsBefore);  // a put-back is no turn
    EXPECT_TRUE(controller->allCommands.empty());
    ExpectVisualsOnCells();

    ColumnSelectedEvent empty(0);  // column 0 has nothing above the preview rows
    EventDispatcher::Raise(empty);
    EXPECT_FALSE(empty.IsColumnSelected());
    EXPECT_TRUE(controller->sourceMarkers.empty());
}

TEST_F(TurnTest, ATurnWithOneRemovalScoresShowsBurstsAndStacksItsCommands) {
    const auto game = LoadGame(WithPreview({"11..1.."}));
    events.clear();
    const int freeBefore = int(scene.tilePool->availableTiles.size());
    ASSERT_TRUE(Drag(4, 2));
    EXPECT_TRUE(controller->IsExecutingCommands());

    // Match phase, then the bursts in the tiles' main colour where the tiles stood.
    ASSERT_TRUE(engine.RunUntil([this] { return scene.vfxPool->BusyCount() > 0; }, 120));
    EXPECT_EQ(scene.vfxPool->BusyCount(), 3);
    for (Platform::SceneNode* burst : scene.vfxPool->root->Children()) {
        if (!burst->ActiveSelf()) continue;
        EXPECT_EQ(burst->GetComponentInChildren<Platform::ParticleSystem>(true)->main.startColor,
                  TilePrefab::DefaultColors()[1]);
        const Platform::Vector3 at = burst->GetTransform().Position();
        EXPECT_EQ(at.y, 3.0f);
        EXPECT_TRUE(at.x == 0.0f || at.x == 1.0f || at.x == 2.0f) << at.x;
    }
    RunUntilIdle();

    EXPECT_EQ(events, (std::vector<std::string>{"InputBlockEvent(true)", "ScoreAccumulateEvent(3)",
                                                "ComboFactorUpdateEvent", "ScoreUpdateEvent", "MoveDataEvent",
                                                "EndOfTurnEvent", "InputBlockEvent(false)"}));
    EXPECT_EQ(Clips(), (std::vector<std::string>{"match1", "nextLine"}));
    EXPECT_EQ(StackKinds(*controller),
              (std::vector<std::string>{"Move", "Remove", "Gravity", "Score", "NewLine"}));
    EXPECT_EQ(std::dynamic_pointer_cast<ScoreCommand>(controller->allCommands[3])->score, 3);
    EXPECT_EQ(game->score, 3);
    EXPECT_EQ(game->comboFactor, 1);
    EXPECT_EQ(game->maxCombo, 1);
    EXPECT_FLOAT_EQ(game->avgCombo, 1.0f);
    EXPECT_EQ(game->lineNumber, 5);
    EXPECT_EQ(game->LinesCleared(), 1);
    ASSERT_EQ(game->moves.size(), 1u);
    // The clock starts with the first line cleared, which this turn brings in after logging itself.
    EXPECT_EQ(game->moves[0], (Stackrise::MoveData{4, 2, 1, 3, 0.0f}));
    // Three visuals went back to the pool, seven came out for the new line.
    EXPECT_EQ(int(scene.tilePool->availableTiles.size()), freeBefore + 3 - 7);
    ExpectVisualsOnCells();

    engine.RunFrames(10);
    EXPECT_GT(game->gameTime, 0.0f);  // the first turn's line started the clock
}

TEST_F(TurnTest, TwoRemovalStepsRaiseTheComboAndPlayRisingClips) {
    const auto game = LoadGame(WithPreview({
        "1......",
        "1......",
        "10.....",
        "22...2.",
    }));
    events.clear();
    ASSERT_TRUE(Drag(5, 2));
    RunUntilIdle();
    EXPECT_EQ(StackKinds(*controller), (std::vector<std::string>{"Move", "Remove", "Gravity", "Remove",
                                                                 "Gravity", "Score", "NewLine"}));
    EXPECT_EQ(IndexOf("ScoreAccumulateEvent(3)"), 1);
    EXPECT_EQ(IndexOf("ScoreAccumulateEvent(6)"), 2);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"match1", "match2", "nextLine"}));
    EXPECT_EQ(game->comboFactor, 2);
    EXPECT_EQ(game->maxCombo, 2);
    EXPECT_EQ(game->score, 12);
    EXPECT_EQ(std::dynamic_pointer_cast<ScoreCommand>(controller->allCommands[5])->score, 12);
    EXPECT_FLOAT_EQ(game->avgCombo, 2.0f);
    ExpectVisualsOnCells();

    // The next turn starts from combo factor 2: its first removal plays the second clip.
    ClearClips();
    ASSERT_TRUE(Drag(0, 1));  // the risen preview tile of column 0 onto column 1: no group
    RunUntilIdle();
    EXPECT_EQ(Clips(), (std::vector<std::string>{"nextLine"}));
    EXPECT_EQ(game->comboFactor, 1);        // a turn without a chain lowers the factor
    EXPECT_FLOAT_EQ(game->avgCombo, 1.0f);  // (2 x 1 + 0) / 2
    ExpectVisualsOnCells();
}

TEST_F(TurnTest, APassBringsALineAndLogsAMoveWithoutScoring) {
    const auto game = LoadGame(WithPreview({"1.2...."}));
    game->score = 40;
    events.clear();
    Pass();
    RunUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"InputBlockEvent(true)", "MoveDataEvent", "EndOfTurnEvent",
                                                "InputBlockEvent(false)"}));
    EXPECT_EQ(StackKinds(*controller), (std::vector<std::string>{"Forward", "NewLine"}));
    ASSERT_EQ(game->moves.size(), 1u);
    EXPECT_EQ(game->moves[0].sourceCol, 0);
    EXPECT_EQ(game->moves[0].destCol, 0);
    EXPECT_EQ(game->moves[0].score, 40);
    EXPECT_EQ(game->avgCombo, 0.0f);
    EXPECT_EQ(game->maxCombo, 0);
    EXPECT_EQ(Rows(*game->grid)[19 - 4], "1.2....");  // everything rose one row
    ExpectVisualsOnCells();
}

TEST_F(TurnTest, TheLineEnteringThePlayingRowsChoosesTheClip) {
    struct Case {
        int32_t lineNumber;
        const char* clip;
    } cases[] = {{27, "nextLine"}, {28, "whiteLine"}, {29, "nextLine"}, {53, "whiteLine"}};
    for (const Case& c : cases) {
        LoadGame(WithPreview({"1......"}), c.lineNumber);
        ClearClips();
        Pass();
        RunUntilIdle();
        EXPECT_EQ(Clips(), std::vector<std::string>{c.clip}) << "line number " << c.lineNumber;
        ExpectVisualsOnCells();
    }
}

TEST_F(TurnTest, ADropAwayFromTheLastHoveredColumnGlidesToTheLandingCells) {
    LoadGame(WithPreview({"...1..."}));
    ColumnSelectedEvent select(3);
    EventDispatcher::Raise(select);
    EventDispatcher::Raise(ColumnSlideEvent(3, 4));
    EventDispatcher::Raise(ColumnDropEvent(3, 6));
    TilePrefab* moving = scene.tilePool->GetPrefabAt(Stackrise::IntVector2(6, 3));
    ASSERT_NE(moving, nullptr);
    engine.RunFrames(3);
    const float x = moving->GetTransform().LocalPosition().x;
    EXPECT_GT(x, 4.0f);
    EXPECT_LT(x, 6.0f);
    RunUntilIdle();
    ExpectVisualsOnCells();
}

TEST_F(TurnTest, APausedBoardHoldsItsMovesAndItsClock) {
    const auto game = LoadGame(WithPreview({"1......"}), 5);  // one line cleared: the clock runs
    Pass();
    engine.RunFrames(3);
    controller->SetIsPaused(true);
    TilePrefab* visual = scene.tilePool->gridTiles.front();
    const Platform::Vector3 held = visual->GetTransform().LocalPosition();
    const float clock = game->gameTime;
    engine.RunFrames(30);
    EXPECT_EQ(visual->GetTransform().LocalPosition(), held);
    EXPECT_EQ(game->gameTime, clock);
    EXPECT_TRUE(controller->IsExecutingCommands());
    controller->SetIsPaused(false);
    RunUntilIdle();
    EXPECT_GT(game->gameTime, clock);
    ExpectVisualsOnCells();
}

TEST_F(TurnTest, AFullBoardWithAHeldRunOfTenOutgrowsThePoolAndPlayGoesOn) {
    // 13 rows x 7 columns = 91 tiles; column 0 holds a run of ten above the preview rows.
    std::vector<std::string> rows;
    for (int row = 12; row >= 3; --row) rows.push_back(row % 2 ? "1230123" : "1301230");
    const auto game = LoadGame(WithPreview(rows));
    EXPECT_EQ(scene.tilePool->gridTiles.size(), 91u);

    ColumnSelectedEvent select(0);
    EventDispatcher::Raise(select);
    ASSERT_TRUE(select.IsColumnSelected());
    EXPECT_EQ(controller->sourceMarkers.size(), 10u);
    EXPECT_EQ(scene.tilePool->VisualCount(), 101);
    EXPECT_TRUE(Platform::Log::Contains(
        Platform::LogLevel::Warning,
        "TILES: all 100 tile visuals are in use -> the pool grows by one visual at a time"));

    // The run cannot be stacked on column 1 (it would pass the top row): nothing moves, the turn's line
    // overflows the board, and the automatic undo takes the turn back.
    EventDispatcher::Raise(ColumnSlideEvent(0, 1));
    EventDispatcher::Raise(ColumnDropEvent(0, 1));
    RunUntilIdle();
    EXPECT_EQ(Count("GameOverEvent"), 1);
    EXPECT_EQ(Count("LevelFailedEvent"), 0);
    EXPECT_FALSE(controller->IsGameOver());
    EXPECT_EQ(game->grid->MaxHeight(), 12);
    ExpectVisualsOnCells();
}

}  // namespace
}  // namespace PresentationTests
