// What a held column costs the frame outside the drawing, on the assembled game scene with a full board:
// the raycast every pointer move makes (over a column of the board, below the header's controls), warm
// and with the caches emptied first, with and without a tile moved between the pool and the board before
// it, as every turn does; and the whole board going back to the tile pool and out again, as a game load
// or the start press does.
#include <benchmark/benchmark.h>

#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Graphic.h"

#include "BoardScene.h"

namespace {

// Arguments: a tile moved to the pool and back before each raycast (0/1), caches emptied (0/1).
void BM_DragRaycast(benchmark::State& state) {
    RenderBench::BoardScene scene;
    const bool move = state.range(0) != 0;
    const bool cold = state.range(1) != 0;
    const Platform::Vector2 over = scene.built.layout.CellCentre(3.0f, static_cast<float>(scene.built.layout.rows) * 0.5f);
    Stackrise::TilePool& pool = *scene.built.board.tilePool;
    Platform::SceneNode& tile = scene.tiles.front()->Node();
    Platform::SceneNode* board = scene.built.board.board.Get();
    const Platform::Graphic* hit = Platform::PointerRouter::Raycast(over);
    for (auto _ : state) {
        if (move || cold) {
            RenderBench::Untimed(state, cold, [&] {
                if (!move) return;
                tile.SetParent(pool.root, false);
                tile.SetParent(board, false);
            });
        }
        hit = Platform::PointerRouter::Raycast(over);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(hit != nullptr ? hit->Node().Name() : "no hit");
}

void BM_ReleaseAndRefillTheBoard(benchmark::State& state) {
    RenderBench::BoardScene scene;
    Stackrise::TilePool& pool = *scene.built.board.tilePool;
    Platform::SceneNode* board = scene.built.board.board.Get();
    for (auto _ : state) {
        pool.ReleaseAllTiles();
        for (int i = 0; i < 100; ++i) pool.AcquireTile({i % 4, i % 7, i / 7}, true)->Node().SetParent(board, false);
    }
    state.counters["visuals"] = static_cast<double>(pool.gridTiles.size());
}

}  // namespace

BENCHMARK(BM_DragRaycast)->ArgNames({"move", "cold"})->ArgsProduct({{0, 1}, {0}})->Unit(benchmark::kMicrosecond);
// Emptying the caches takes milliseconds per raycast: a fixed count keeps the run short.
BENCHMARK(BM_DragRaycast)
    ->ArgNames({"move", "cold"})
    ->ArgsProduct({{0, 1}, {1}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReleaseAndRefillTheBoard)->Unit(benchmark::kMicrosecond);
