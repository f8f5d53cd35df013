// bench_input: the automatic player's search (BoardInputAI::FindBestMove) on full boards — every column
// up to row 12, the fullest a board is when a turn starts — and the 84 simulated turns that bound it
// (every pair twice, as when the removal pass finds nothing and the fallback pass looks at every pair),
// and a mid-game board. Every search bench reports its heap allocations per search ("allocs"), counted
// by the counting operator new of support/CountingNew.h: the search runs inside one frame and must
// allocate nothing once warmed up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "board/BoardLogic.h"
#include "board/Grid.h"
#include "events/EventDispatcher.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "input/BoardInputAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/CountingNew.h"

namespace {

using Stackrise::Grid;

constexpr int32_t kColumns = 7;
constexpr int32_t kRows = 20;
constexpr int32_t kFullLines = 13;  // lines: rows 0-12 of every column, 91 tiles

// The game's own lines of seed 1, thirteen of them: a board about to overflow.
std::shared_ptr<Grid> FullBoardOfLines() {
    Stackrise::BoardLogic logic;
    logic.SetGrid(std::make_shared<Grid>(kColumns, kRows));
    logic.SetLevel(1);
    for (int32_t line = 0; line < kFullLines; ++line) (void)logic.PerformNewLine(line);
    return logic.grid;
}

// Thirteen rows of a two-colour checkerboard: no move removes anything, so both passes run.
std::shared_ptr<Grid> FullCheckerboard() {
    auto grid = std::make_shared<Grid>(kColumns, kRows);
    for (int32_t y = 0; y < kFullLines; ++y) {
        for (int32_t x = 0; x < kColumns; ++x) grid->SetItem(x, y, Stackrise::MakeTile((x + y) % 2, x, y));
    }
    return grid;
}

// The game's lines of seed 1 up to row 7 of every column: a board in the middle of a game.
std::shared_ptr<Grid> MidGameBoard() {
    Stackrise::BoardLogic logic;
    logic.SetGrid(std::make_shared<Grid>(kColumns, kRows));
    logic.SetLevel(1);
    for (int32_t line = 0; line < 8; ++line) (void)logic.PerformNewLine(line);
    return logic.grid;
}

// The engine and data center with a game on the given board, and an automatic player (disabled: it
// would start a game of its own) to search it.
class SearchScene {
public:
    explicit SearchScene(std::shared_ptr<Grid> grid) {
        Platform::Log::SetEchoToStderr(false);
        Clear();
        Stackrise::DataCenter::LoadStaticData();
        auto game = std::make_shared<Stackrise::GameData>();
        game->seed = 1;
        game->lineNumber = kFullLines;
        game->grid = std::move(grid);
        Stackrise::DataCenter::SetGameData(game);
        player = &Stackrise::BoardInputAI::Build(nullptr);
    }
    ~SearchScene() { Clear(); }

    Stackrise::BoardInputAI* player = nullptr;

private:
    static void Clear() {
        Platform::Engine::Reset();
        Nuvik::EventsService::EventDispatcher::RemoveAllHandlers();
        Stackrise::DataCenter::Reset();
    }
};

void Search(benchmark::State& state, std::shared_ptr<Grid> grid) {
    SearchScene scene(std::move(grid));
    scene.player->FindBestMove();  // warm-up: buffers sized for the grid
    const long before = CountingNew::Allocations();
    for (auto _ : state) {
        scene.player->FindBestMove();
        benchmark::DoNotOptimize(scene.player->sourceColumn);
    }
    if (CountingNew::Counts) {
        state.counters["allocs"] = double(CountingNew::Allocations() - before) /
                                   double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
    state.counters["source"] = scene.player->sourceColumn;
    state.counters["dest"] = scene.player->destColumn;
}

// The search on the board of lines: the removal pass (42 turns) finds a move.
void BM_FindBestMoveFullBoard(benchmark::State& state) {
    Search(state, FullBoardOfLines());
}
BENCHMARK(BM_FindBestMoveFullBoard)->Unit(benchmark::kMicrosecond);

// The search on a mid-game board.
void BM_FindBestMoveMidGame(benchmark::State& state) {
    Search(state, MidGameBoard());
}
BENCHMARK(BM_FindBestMoveMidGame)->Unit(benchmark::kMicrosecond);

// The search on the checkerboard: 42 turns that remove nothing, then the fallback pass until a pair
// stacks two of one colour.
void BM_FindBestMoveFullBoardNoRemoval(benchmark::State& state) {
    Search(state, FullCheckerboard());
}
BENCHMARK(BM_FindBestMoveFullBoardNoRemoval)->Unit(benchmark::kMicrosecond);

// The bound of one search: 84 simulated turns (42 pairs, twice), each played by the turn simulator on
// the game's colours put back after the previous pair, as FindBestMove plays them.
void BM_84SimulatedTurnsFullBoard(benchmark::State& state) {
    const std::shared_ptr<Grid> game = FullBoardOfLines();
    SearchScene scene(game);
    int64_t total = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int32_t source = 0; source < kColumns; ++source) {
                for (int32_t dest = 0; dest < kColumns; ++dest) {
                    if (dest == source) continue;
                    total += scene.player->SimulateTurn(game, source, dest);
                }
            }
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["turns"] = 84;
}
BENCHMARK(BM_84SimulatedTurnsFullBoard)->Unit(benchmark::kMicrosecond);

// The same 84 turns played by the board rules on a new copy of the grid for every pair, as a literal
// search would play them: the cost the turn simulator removes.
void BM_84SimulatedTurnsGridCopyPerPair(benchmark::State& state) {
    const std::shared_ptr<Grid> game = FullBoardOfLines();
    SearchScene scene(game);
    int64_t total = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            for (int32_t source = 0; source < kColumns; ++source) {
                for (int32_t dest = 0; dest < kColumns; ++dest) {
                    if (dest == source) continue;
                    scene.player->boardLogic.SetGrid(std::make_shared<Grid>(*game));
                    total += scene.player->ProcessTurn(source, dest);
                }
            }
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["turns"] = 84;
}
BENCHMARK(BM_84SimulatedTurnsGridCopyPerPair)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
