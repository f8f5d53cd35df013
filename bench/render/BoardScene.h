// The assembled game scene the render and pointer benches share: headless at 720 x 1280 after its first
// frames, every tile visual of the board in use; and a way to empty the caches, as a frame's rasterising
// does between two game steps.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/AppServices.h"
#include "app/GameSceneBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlPlatform.h"
#include "presentation/TilePool.h"

#include "HeadlessPlatform.h"

namespace RenderBench {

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
inline void EvictCaches() {
    static std::vector<std::byte> buffer(48u << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<std::byte>(i);
    benchmark::ClobberMemory();
}

// Runs change outside the timing before the next timed step, then empties the caches when cold.
template <class Change>
void Untimed(benchmark::State& state, bool cold, Change&& change) {
    state.PauseTiming();
    change();
    if (cold) EvictCaches();
    state.ResumeTiming();
}

}  // namespace RenderBench
