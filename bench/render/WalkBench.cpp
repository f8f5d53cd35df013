// The renderer's walk over the assembled game scene (full board, 100 tile visuals): a snapshot taken from
// scratch against one that keeps what it gathered, on an unchanged scene and after one tile moved, with
// the caches warm or emptied first, as the frame's drawing empties them between two walks.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "app/AppServices.h"
#include "app/GameSceneBuilder.h"
#include "board/Grid.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/sdl/SceneSnapshot.h"
#include "platform/sdl/SdlPlatform.h"
#include "presentation/TilePool.h"

#include "HeadlessPlatform.h"

namespace {

using Platform::Sdl::SceneSnapshot;

// The game scene after its first frames, every tile visual of the board in use.
struct BoardScene {
    BoardScene() {
        Platform::Log::SetEchoToStderr(false);
        Stackrise::AppServices::RegisterResets();
        Platform::Engine::Reset();
        platform = RenderBench::HeadlessPlatform(720, 1280);
        built = Stackrise::GameSceneBuilder::Build();
        engine.RunFrames(2);
        built.board.tilePool->ReleaseAllTiles();
        for (int i = 0; i < 100; ++i) tiles.push_back(built.board.tilePool->AcquireTile({i % 4, i % 7, i / 7}, true));
    }
    ~BoardScene() { Platform::Engine::Reset(); }

    Platform::EngineHarness engine;
    std::unique_ptr<Platform::Sdl::SdlPlatform> platform;
    Stackrise::GameScene built;
    std::vector<Stackrise::TilePrefab*> tiles;
};

// Reads and writes a buffer larger than the last-level cache, as a frame's rasterising does.
void EvictCaches() {
    static std::vector<std::byte> buffer(48u << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<std::byte>(i);
    benchmark::ClobberMemory();
}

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
            state.PauseTiming();
            if (move) moved.SetLocalPosition(home + Platform::Vector3{0.01f * static_cast<float>(++step % 7), 0, 0});
            if (cold) EvictCaches();
            state.ResumeTiming();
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
