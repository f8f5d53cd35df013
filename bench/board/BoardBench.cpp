// Board rules benchmarks: the simulated turn the automatic player repeats for every move it weighs
// (84 per search, within one frame), dealing a far line after a re-seed (the fast-forward), and a new
// board's first lines.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/BoardLogic.h"
#include "board/Grid.h"
#include "board/LevelMap.h"

namespace {

using Stackrise::BoardLogic;
using Stackrise::Grid;

constexpr int32_t kSeed = 1;
constexpr int32_t kFilledLines = 11;  // lines: fills rows 0-10 of every column, 77 tiles
constexpr int32_t kColumns = 7;

// A 7 x 20 grid filled from the game's own lines, as a board in mid-game looks.
std::shared_ptr<Grid> WellFilledGrid() {
    BoardLogic logic;
    logic.SetGrid(std::make_shared<Grid>(kColumns, 20));
    logic.SetLevel(kSeed);
    for (int32_t line = 0; line < kFilledLines; ++line) (void)logic.PerformNewLine(line);
    return logic.grid;
}

// One turn: move, removal loop (combo then gravity while tiles fell), new line. Returns the tiles removed.
int32_t PlayTurn(BoardLogic& logic, int32_t source, int32_t dest) {
    const auto move = logic.PerformMove(source, dest);
    Stackrise::TileList toCheck = move->movedTiles;
    int32_t removed = 0;
    while (!toCheck.empty()) {
        const auto remove = logic.PerformCombo(toCheck);
        if (remove->tiles.empty()) break;
        removed += int32_t(remove->tiles.size());
        toCheck = logic.PerformGravity()->updatedTiles;
    }
    benchmark::DoNotOptimize(logic.PerformNewLine(kFilledLines));
    return removed;
}

// Copy of the grid plus one whole turn, cycling through all 42 (source, destination) pairs.
void BM_SimulatedTurn(benchmark::State& state) {
    const std::shared_ptr<Grid> filled = WellFilledGrid();
    BoardLogic logic;
    logic.SetLevel(kSeed);
    int32_t pair = 0;
    int64_t removed = 0;
    for (auto _ : state) {
        const int32_t source = pair / (kColumns - 1);
        const int32_t offset = pair % (kColumns - 1);
        const int32_t dest = offset < source ? offset : offset + 1;
        pair = (pair + 1) % (kColumns * (kColumns - 1));
        logic.SetGrid(std::make_shared<Grid>(*filled));
        removed += PlayTurn(logic, source, dest);
    }
    state.counters["removedPerTurn"] = benchmark::Counter(double(removed) / double(state.iterations()));
}
BENCHMARK(BM_SimulatedTurn);

// The grid copy alone, the share of the turn above that the copy costs.
void BM_GridCopy(benchmark::State& state) {
    const std::shared_ptr<Grid> filled = WellFilledGrid();
    for (auto _ : state) benchmark::DoNotOptimize(std::make_shared<Grid>(*filled));
}
BENCHMARK(BM_GridCopy);

// Line 10 000 right after loading the level: a re-seed and a fast-forward over 70 000 draws.
void BM_GetLineAfterReseed(benchmark::State& state) {
    Stackrise::LevelMap map;
    for (auto _ : state) {
        map.LoadLevel(kSeed);
        benchmark::DoNotOptimize(map.GetLine(10000));
    }
}
BENCHMARK(BM_GetLineAfterReseed);

// The next line in sequence, what every turn's new line costs.
void BM_GetNextLine(benchmark::State& state) {
    Stackrise::LevelMap map;
    map.LoadLevel(kSeed);
    int32_t line = 0;
    for (auto _ : state) benchmark::DoNotOptimize(map.GetLine(line++));
}
BENCHMARK(BM_GetNextLine);

// A new game's board: a fresh 7 x 20 grid, the level loaded and its first four lines pushed in (what
// every game's start does before its tiles are shown).
void BM_NewBoardFirstLines(benchmark::State& state) {
    constexpr int32_t kFirstLines = 4;  // preview rows + 1
    BoardLogic logic;
    for (auto _ : state) {
        logic.SetGrid(std::make_shared<Grid>(kColumns, 20));
        logic.SetLevel(kSeed);
        logic.InsertNewLines(0, kFirstLines);
        benchmark::DoNotOptimize(logic.grid->Tiles().data());
    }
}
BENCHMARK(BM_NewBoardFirstLines);

}  // namespace

BENCHMARK_MAIN();
