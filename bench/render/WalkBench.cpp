// The renderer's walk over the assembled game scene (full board, 100 tile visuals): a snapshot taken from
// scratch against one that keeps what it gathered, on an unchanged scene and after one tile moved, with
// the caches warm or emptied first, as the frame's drawing empties them between two walks.
#include <benchmark/benchmark.h>

#include <vector>

#include "board/Grid.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/sdl/SceneSnapshot.h"

#include "BoardScene.h"

namespace {

using Platform::Sdl::SceneSnapshot;
using RenderBench::BoardScene;

// Arguments: keeps (0 from scratch, 1 keeping), a tile moved before each walk (0/1), caches emptied (0/1).
void BM_SceneWalk(benchmark::State& state) {
    BoardScene scene;
    const bool keeps = state.range(0) != 0;
    const bool move = state.range(1) != 0;
    const bool cold = state.range(2) != 0;
    SceneSnapshot snapshot(keeps ? SceneSnapshot::Memory::Keep : SceneSnapshot::Memory::None);
    const Platform::Scene& graph = Platform::Engine::ActiveScene();
    snapshot.Take(graph);
    Platform::Transform& moved = scene.tiles.front()->Node().GetTransform();
    const Platform::Vector3 home = moved.LocalPosition();
    int step = 0;
    for (auto _ : state) {
        if (move || cold) {
            RenderBench::Untimed(state, cold, [&] {
                if (move) moved.SetLocalPosition(home + Platform::Vector3{0.01f * static_cast<float>(++step % 7), 0, 0});
            });
        }
        snapshot.Take(graph);
        benchmark::DoNotOptimize(snapshot.World().data());
    }
    state.counters["nodes_walked"] = static_cast<double>(snapshot.LastWalk().nodesWalked);
    state.counters["subtrees_kept"] = static_cast<double>(snapshot.LastWalk().subtreesKept);
    state.counters["world_items"] = static_cast<double>(snapshot.World().size());
    state.counters["ui_items"] =
        static_cast<double>(snapshot.Graphics(true).size() + snapshot.Graphics(false).size());
}

}  // namespace

BENCHMARK(BM_SceneWalk)
    ->ArgNames({"keeps", "move", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0}})
    ->Unit(benchmark::kMicrosecond);
// Emptying the caches takes milliseconds per walk: a fixed count keeps the run short.
BENCHMARK(BM_SceneWalk)
    ->ArgNames({"keeps", "move", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1}, {1}})
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);
