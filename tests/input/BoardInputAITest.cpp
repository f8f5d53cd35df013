// The automatic player: the one-turn search on small boards (values, ties, the fallback and its
// empty-source rule), the Play task stepped frame by frame on the game's own board (pick-up, one slide
// per column with the hand travelling, drop, the shared drag state a touch takes over), the stop rules
// (GameOverEvent, becoming inactive), and the game's lines staying the seed's own while it searches.
#include <algorithm>
#include <array>
#include <cmath>

#include "AIBoardFixture.h"
#include "board/LevelMap.h"
#include "board/NewLineCommand.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "input/ColumnInput.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneNode.h"
#include "presentation/BoardController.h"

namespace InputTests {
namespace {

using namespace Nuvik::EventsService;
using Stackrise::ColumnInput;
using Stackrise::DataCenter;
using Strings = std::vector<std::string>;

const std::string kPreview = "4444444";  // rows 0-2: groups never reach into them

Picture WithPreview(Picture rows) {
    rows.insert(rows.end(), 3, kPreview);
    return rows;
}

// The value ProcessTurn gives one pair on the position, on a fresh copy as the search makes them.
int32_t ValueOf(Stackrise::BoardInputAI& ai, const Stackrise::Grid& grid, int32_t source, int32_t dest) {
    ai.boardLogic.SetGrid(std::make_shared<Stackrise::Grid>(grid));
    return ai.ProcessTurn(source, dest);
}

TEST_F(AIBoardTest, FindBestMoveOnSmallBoards) {
    struct Case {
        const char* what;
        Picture rows;  // above the preview rows, top row first
        int32_t source;
        int32_t dest;
        std::vector<std::array<int32_t, 3>> values;  // {source, dest, ProcessTurn value} that explain it
    } cases[] = {
        {"a removal that makes tiles fall (2 x 3) beats an earlier one with nothing above (1 x 3)",
         {"...3...",  //
          ".1.2...",  //
          "11.022."},
         5,
         4,
         {{0, 1, 3}, {5, 4, 6}}},
        {"equal values: the lower source wins over a lower destination",
         {"..1....",  //
          "1.1...."},
         0,
         1,
         {{0, 1, 3}, {2, 0, 3}}},
        {"equal values from one source: the lower destination wins",
         {".3....3",  //
          ".1....1",  //
          ".1....1",  //
          "120..02"},
         0,
         2,
         {{0, 2, 6}, {0, 5, 6}}},
        {"nothing removes: the first move that stacks two of one colour on top",
         {".2.2..."},
         1,
         3,
         {{1, 2, 0}, {1, 3, 0}}},
        {"the fallback skips a source without tiles: it would only spend a turn",
         {".3.....",  //
          ".31...."},
         1,
         0,
         {{0, 1, 0}, {1, 0, 0}}},
        {"a lone tile can stack nothing: 0 and 0", {"...2..."}, 0, 0, {}},
        {"only the preview rows hold tiles: 0 and 0", {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto game = SetPosition(WithPreview(c.rows));
        const Strings before = [&] {
            Strings rows;
            for (const auto& tile : game->grid->GetAllTiles())
                rows.push_back(tile->position.ToString() + std::to_string(tile->type));
            return rows;
        }();
        ai->sourceColumn = 6;
        ai->destColumn = 6;
        ai->FindBestMove();
        EXPECT_EQ(ai->sourceColumn, c.source);
        EXPECT_EQ(ai->destColumn, c.dest);
        EXPECT_FALSE(ai->IsCalculating());
        for (const auto& [source, dest, value] : c.values)
            EXPECT_EQ(ValueOf(*ai, *game->grid, source, dest), value) << source << ">" << dest;

        Strings after;
        for (const auto& tile : game->grid->GetAllTiles())
            after.push_back(tile->position.ToString() + std::to_string(tile->type));
        EXPECT_EQ(after, before) << "the search never changes the game's grid";
    }
}

TEST_F(AIBoardTest, ProcessTurnCountsEveryPassOfTheRemovalLoop) {
    // The 2 dropped on column 3 joins two 2s; the 3 above them falls beside two 3s, which go too; the 0
    // above those falls and joins nothing: three passes x six tiles. A later move by column 2 that
    // removes the 3s alone is worth 2 x 3.
    const auto game = SetPosition(WithPreview({".03....",  //
                                               "332....",  //
                                               "0102..2"}));
    EXPECT_EQ(ValueOf(*ai, *game->grid, 6, 3), 3 * 6);
    EXPECT_EQ(ValueOf(*ai, *game->grid, 2, 0), 2 * 3);
    ai->FindBestMove();
    EXPECT_EQ(ai->sourceColumn, 6);
    EXPECT_EQ(ai->destColumn, 3);
}

// The search puts back only the columns a simulated move changed: on boards of the game's own lines,
// every pair, in the search's order and twice over, is worth what it is worth on a fresh copy.
TEST_F(AIBoardTest, TheReusedScratchGridGivesTheValuesOfFreshCopies) {
    int removing = 0;
    for (const int32_t seed : {1, 2, 3, 4, 5}) {
        for (const int32_t lines : {6, 9, 13}) {
            Stackrise::BoardLogic dealer;
            dealer.SetGrid(std::make_shared<Stackrise::Grid>(7, 20));
            dealer.SetLevel(seed);
            for (int32_t line = 0; line < lines; ++line) (void)dealer.PerformNewLine(line);
            const std::shared_ptr<Stackrise::Grid> grid = dealer.grid;
            for (int pass = 0; pass < 2; ++pass) {
                for (int32_t source = 0; source < 7; ++source) {
                    for (int32_t dest = 0; dest < 7; ++dest) {
                        if (source == dest) continue;
                        const int32_t fresh = ValueOf(*ai, *grid, source, dest);
                        removing += fresh > 0;
                        EXPECT_EQ(ai->SimulateTurn(grid, source, dest), fresh)
                            << "seed " << seed << ", " << lines << " lines, " << source << ">" << dest;
                    }
                }
            }
        }
    }
    EXPECT_GT(removing, 50) << "enough of the pairs remove tiles to exercise the put-back";
}

// The position of the Play tests: the best move is 6 > 2 (the 1 lands beside the two 1s of column 1,
// the 3 above them falls: 2 x 3), four columns to the left.
const Picture kLeftwardMove = WithPreview({".3.....",  //
                                           ".1.....",  //
                                           ".1.....",  //
                                           ".20...1"});

TEST_F(AIBoardTest, PlayShowsTheMoveColumnByColumnAndDropsIt) {
    const auto game = PlayOn(kLeftwardMove);
    EXPECT_FALSE(ai->IsDragging()) << "the hand is hidden until a move is shown";
    log.clear();

    // The first move: the start delay, the thinking time, then the pick-up.
    ASSERT_TRUE(engine.RunUntil([&] { return ai->IsDragging(); }, kFrameBudget));
    EXPECT_EQ(log, (Strings{"select 6"}));
    EXPECT_EQ(ColumnInput::sourceColumn, 6);
    EXPECT_EQ(ColumnInput::currentColumn, 6);
    const float handStart = -(kBoardWidth - kColumnSize) / 2.0f;
    EXPECT_FLOAT_EQ(ai->handTransform->AnchoredPosition().x, handStart + kColumnSize * 6);
    const float handY = ai->handTransform->AnchoredPosition().y;

    // Slides: one event per column, each as the hand leaves the column it stands over.
    engine.RunUntil([&] { return log.size() == 2; }, kFrameBudget);
    EXPECT_EQ(ColumnInput::currentColumn, 5);
    ASSERT_TRUE(engine.RunUntil([&] { return !ai->IsDragging(); }, kFrameBudget));
    EXPECT_EQ(log, (Strings{"select 6", "slide 6>5", "slide 5>4", "slide 4>3", "slide 3>2", "drop 6>2"}));
    ASSERT_EQ(handAtSlide.size(), 4u);
    for (std::size_t i = 0; i < handAtSlide.size(); ++i)
        EXPECT_FLOAT_EQ(handAtSlide[i], handStart + kColumnSize * float(6 - i)) << "slide " << i;
    EXPECT_FLOAT_EQ(ai->handTransform->AnchoredPosition().x, handStart + kColumnSize * 2)
        << "the hand ends exactly over the destination";
    EXPECT_FLOAT_EQ(ai->handTransform->AnchoredPosition().y, handY);
    EXPECT_EQ(ColumnInput::sourceColumn, 6);
    EXPECT_EQ(ColumnInput::currentColumn, 2);

    // The board runs the turn; the player waits for it, then searches the new position.
    EXPECT_TRUE(ai->isInputBlocked);
    RunUntilBoardIdle();
    ASSERT_FALSE(game->moves.empty());
    EXPECT_EQ(game->moves.front().sourceCol, 6);
    EXPECT_EQ(game->moves.front().destCol, 2);
    EXPECT_EQ(game->score, 3);
    EXPECT_TRUE(engine.RunUntil([&] { return log.size() > 6; }, kFrameBudget)) << "the next move follows";
}

TEST_F(AIBoardTest, TheHandGlidesBetweenColumnsOverTheSlideTime) {
    PlayOn(kLeftwardMove);
    ASSERT_TRUE(engine.RunUntil([&] { return log.size() == 2; }, kFrameBudget));  // first slide raised
    const float handStart = -(kBoardWidth - kColumnSize) / 2.0f;
    const float start = handStart + kColumnSize * 6;
    // The first frame of a slide places the hand at its start; then it moves a share of the way each
    // frame (six 1/60 s frames per 0.1 s slide), never past the next column.
    std::vector<float> xs{ai->handTransform->AnchoredPosition().x};
    while (log.size() == 2) {
        engine.RunFrames(1);
        xs.push_back(ai->handTransform->AnchoredPosition().x);
    }
    EXPECT_FLOAT_EQ(xs.front(), start);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        EXPECT_LE(xs[i], xs[i - 1]) << "frame " << i;
        EXPECT_GE(xs[i], start - kColumnSize - 0.001f) << "frame " << i;
    }
    EXPECT_GE(xs.size(), 6u);
}

TEST_F(AIBoardTest, AGameOverEventStopsThePlayerAndHidesTheHand) {
    PlayOn(kLeftwardMove);
    ASSERT_TRUE(engine.RunUntil([&] { return log.size() == 2; }, kFrameBudget));  // mid-move
    ASSERT_TRUE(ai->IsDragging());
    ASSERT_EQ(ai->RunningTaskCount(), 1);

    EventDispatcher::Raise(GameOverEvent());
    EXPECT_FALSE(ai->IsDragging());
    EXPECT_FALSE(ai->isInputBlocked);
    EXPECT_FALSE(ai->IsCalculating());
    EXPECT_EQ(ai->RunningTaskCount(), 0);
    engine.RunSeconds(5.0f);
    EXPECT_EQ(log, (Strings{"select 6", "slide 6>5", "game over"})) << "no slide or drop after the stop";
    EXPECT_TRUE(ai->Enabled()) << "the event stops the work, not the component";
}

TEST_F(AIBoardTest, BecomingInactiveStopsItsTasksAndEnablingStartsAGame) {
    PlayOn(kLeftwardMove);
    ASSERT_TRUE(engine.RunUntil([&] { return ai->IsDragging(); }, kFrameBudget));
    ai->SetEnabled(false);  // the title view switching it off: the engine alone would keep its task
    EXPECT_EQ(ai->RunningTaskCount(), 0);
    EXPECT_FALSE(ai->IsDragging());
    const std::size_t events = log.size();
    engine.RunSeconds(5.0f);
    EXPECT_EQ(log.size(), events);

    ai->SetEnabled(true);
    const auto game = DataCenter::GameData();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->IsTutorial()) << "its game is uncounted";
    EXPECT_EQ(game->seed, 1);
    EXPECT_EQ(ai->RunningTaskCount(), 1);
    EXPECT_FALSE(ai->IsDragging());
}

// The game the automatic player plays deals the seed's own lines, move after move, while it searches
// on its own board logic: the same lines a game with the same moves gets without any search.
TEST_F(AIBoardTest, TheGamesLinesAreTheSameWithAndWithoutTheSearch) {
    ai->SetEnabled(true);
    const auto game = DataCenter::GameData();
    ASSERT_TRUE(engine.RunUntil([&] { return game->moves.size() >= 12 || board.controller->IsGameOver(); },
                                60 * 600));
    ai->SetEnabled(false);
    RunUntilBoardIdle();

    std::vector<std::vector<int32_t>> dealt;
    for (const auto& command : board.controller->allCommands) {
        if (const auto line = std::dynamic_pointer_cast<NewLineCommand>(command)) {
            std::vector<int32_t> colours;
            for (const auto& tile : line->tiles) colours.push_back(tile->type);
            dealt.push_back(colours);
        }
    }
    ASSERT_GE(dealt.size(), 10u);

    Stackrise::LevelMap reference;
    reference.LoadLevel(game->seed);
    for (std::size_t i = 0; i < dealt.size(); ++i)
        EXPECT_EQ(dealt[i], *reference.GetLine(int32_t(4 + i))) << "line " << 4 + i;
}

}  // namespace
}  // namespace InputTests
