// One headless frame of the game scene with a full board (100 tile visuals in use) on SDL's software
// renderer, at the reference resolution 1080 × 1920 and at the test resolution 720 × 1280, with and
// without the undo distortion pass; plus the world alone (no UI) to separate the two costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppServices.h"
#include "app/GameSceneBuilder.h"
#include "board/Grid.h"
#include "game/DataCenter.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/render/PostProcessing.h"
#include "platform/core/ui/Canvas.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/ShaderRegistry.h"
#include "presentation/TilePool.h"

namespace {

constexpr int kTiles = 100;  // tile visuals drawn: a full 7 × 13 board plus a held run of nine

struct Scene {
    explicit Scene(int width, int height) {
        Platform::Log::SetEchoToStderr(false);
        Stackrise::AppServices::RegisterResets();  // each run starts from a clean world (profile, skin)
        Platform::Engine::Reset();
        Platform::Sdl::SdlPlatform::Options options;
        options.display = {.width = width, .height = height, .headless = true};
        options.audio = false;
        platform = std::make_unique<Platform::Sdl::SdlPlatform>(options);
        platform->InstallHooks();
        built = Stackrise::GameSceneBuilder::Build();
        engine.RunFrames(2);  // the session starts a game
        // Every tile visual of the pool in use, spread over the board's cells and above it.
        built.board.tilePool->ReleaseAllTiles();
        for (int i = 0; i < kTiles; ++i) {
            const Stackrise::Tile tile(i % 4, i % 7, i / 7);
            built.board.tilePool->AcquireTile(tile, true);
        }
    }
    ~Scene() { Platform::Engine::Reset(); }

    Platform::EngineHarness engine;
    std::unique_ptr<Platform::Sdl::SdlPlatform> platform;
    Stackrise::GameScene built;
};

void Frame(benchmark::State& state, int width, int height, bool undoPass, bool ui) {
    Scene scene(width, height);
    if (undoPass)
        Platform::PostProcessing::Register("Undo", Platform::Sdl::ShaderRegistry::ScreenUndoFX).enabled =
            true;
    if (!ui) scene.built.canvas->SetActive(false);

    for (auto _ : state) scene.platform->RenderFrame();
    state.counters["sprites"] = scene.platform->Renderer().LastFrame().sprites;
}

void BM_FullBoard1080x1920(benchmark::State& state) {
    Frame(state, 1080, 1920, false, true);
}
void BM_FullBoard720x1280(benchmark::State& state) {
    Frame(state, 720, 1280, false, true);
}
void BM_FullBoardUndoFx1080x1920(benchmark::State& state) {
    Frame(state, 1080, 1920, true, true);
}
void BM_WorldOnly1080x1920(benchmark::State& state) {
    Frame(state, 1080, 1920, false, false);
}

BENCHMARK(BM_FullBoard1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBoard720x1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBoardUndoFx1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldOnly1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
