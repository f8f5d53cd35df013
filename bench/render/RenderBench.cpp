// One headless frame of the game scene with a full board (100 tile visuals in use) on SDL's software
// renderer, at the reference resolution 1080 × 1920 and at the test resolution 720 × 1280, with and
// without the undo distortion pass; plus the world alone (no UI) to separate the two costs. Anchors in
// the same run: the frame's own SDL calls recorded and replayed with plain SDL (what drawing costs with
// no scene walk), a text's texture made straight with SDL_ttf, and a recorded counted game run frame by
// frame through the engine, which reproduces the game's --frame-stats line.
#include <benchmark/benchmark.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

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
#include "platform/core/ui/Text.h"
#include "platform/sdl/DrawRecording.h"
#include "platform/sdl/RasterClock.h"
#include "platform/sdl/SdlPlatform.h"
#include "app/MovePlayer.h"
#include "app/StartPosition.h"
#include "app/SceneSettings.h"
#include "platform/sdl/ShaderRegistry.h"
#include "presentation/TilePool.h"
#include "HeadlessPlatform.h"
#include "RasterProfile.h"

namespace {

constexpr int kTiles = 100;  // tile visuals drawn: a full 7 × 13 board plus a held run of nine

struct Scene {
    explicit Scene(int width, int height) {
        Platform::Log::SetEchoToStderr(false);
        Stackrise::AppServices::RegisterResets();  // each run starts from a clean world (profile, skin)
        Platform::Engine::Reset();
        platform = RenderBench::HeadlessPlatform(width, height);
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

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The full board's frame and the same SDL calls replayed with plain SDL, alternating in one loop; the
// counters are each one's mean time per frame and their ratio.
void BM_FullBoard720x1280AgainstRawSdl(benchmark::State& state) {
    Scene scene(720, 1280);
    SDL_Renderer* sdl = scene.platform->Renderer().Sdl();
    scene.platform->RenderFrame();  // textures and texts made
    scene.platform->RenderFrame();  // the copies drawn the same way again baked (ScaledCopyCache)
    Platform::Sdl::DrawRecording::Start();
    scene.platform->RenderFrame();
    const std::vector<Platform::Sdl::DrawCall> calls = Platform::Sdl::DrawRecording::Stop();
    double frame = 0.0;
    double replay = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        scene.platform->RenderFrame();
        frame += Seconds(start);
        start = Clock::now();
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderSetClipRect(sdl, nullptr);
        Platform::Sdl::DrawRecording::Replay(sdl, calls);
        SDL_RenderPresent(sdl);
        replay += Seconds(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frame / n * 1e3;
    state.counters["raw_sdl_ms"] = replay / n * 1e3;
    state.counters["ratio"] = frame / replay;
    state.counters["calls"] = static_cast<double>(calls.size());
}

// A new text (a score the count-up has not shown) drawn through the text renderer — fitted, rasterised
// and uploaded — against the same string made into a texture with SDL_ttf and SDL directly.
void BM_TextTextureUpload(benchmark::State& state) {
    Scene scene(720, 1280);
    Platform::Sdl::SceneRenderer& renderer = scene.platform->Renderer();
    Platform::Text& label = *scene.built.indicators.scoreLabel;
    const SDL_FRect rect{0, 0, 300, 80};
    TTF_Font* font = TTF_OpenFont((Platform::Sdl::TextRenderer::DefaultFontDirectory() /
                                   Platform::Sdl::TextRenderer::BoldFont).string().c_str(), 64);
    int value = 100000;
    double ours = 0.0;
    double plain = 0.0;
    for (auto _ : state) {
        const std::string text = std::to_string(++value);
        label.SetText(text);
        auto start = Clock::now();
        (void)renderer.Texts().Place(label, rect, 1.0f);
        ours += Seconds(start);
        start = Clock::now();
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer.Sdl(), surface);
        plain += Seconds(start);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(surface);
        if (value % 100 == 0) renderer.Texts().EndFrame();
    }
    TTF_CloseFont(font);
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["sdl_ttf_us"] = plain / n * 1e6;
    state.counters["ratio"] = ours / plain;
}

// A headless 720 × 1280 game after its loading frame: the title's automatic game, the counted game of
// ./dev play (8 moves through the touch input), or the counted game of the undo picture in
// docs/effects.md (a board one move from overflowing, three moves: the automatic undos and their
// distortion).
enum class Game { Title, Counted, Undos };

struct RecordedGame {
    explicit RecordedGame(Game game) {
        Platform::Engine::Reset();
        platform = RenderBench::HeadlessPlatform(720, 1280);
        std::vector<std::pair<int32_t, int32_t>> moves;
        if (game == Game::Counted) moves = {{0, 1}, {2, 3}, {4, 5}, {6, 5}, {1, 2}, {3, 0}, {5, 6}, {2, 4}};
        if (game == Game::Undos) moves = {{1, 0}, {1, 0}, {3, 0}};
        built = Stackrise::GameSceneBuilder::Build(Stackrise::SceneSettings{}, moves);
        if (game == Game::Undos) {
            const auto rows = Stackrise::StartPosition::ParseRows(
                "2.2.10.,2313301,3231021,2001023,0312312,3202030,1020203,2130312,1322301,1003010,3230331,3113221");
            built.movePlayer->start.rows = std::get<std::vector<std::string>>(rows);
        }
        platform->RunLoadingFrame();
    }
    ~RecordedGame() {
        built = {};
        platform.reset();
        Platform::Engine::Reset();
    }

    std::unique_ptr<Platform::Sdl::SdlPlatform> platform;
    Stackrise::GameScene built;
};

// The counted game run frame by frame through the engine with frame stats on: the p50/p99/max of game CPU
// and of the whole frame, as --frame-stats prints them.
void BM_RecordedGameFrameStats(benchmark::State& state) {
    for (auto _ : state) {
        RecordedGame game(Game::Counted);
        game.platform->EnableFrameStats();
        game.platform->Run(static_cast<int>(state.range(0)));
        state.counters["over_16.7ms"] = static_cast<double>(game.platform->Stats()->OverBudget());
        state.counters["moves"] = game.built.movePlayer->MovesPlayed();
        state.SetLabel(game.platform->Stats()->Line());
    }
}

// Where the rasteriser's time goes in a recorded game: every 8th frame of play is recorded and its
// SDL calls replayed one by one, each timed alone (RasterProfile), then summed by kind. The argument is
// the game (0 the title's, 1 the counted game, 2 the undos); the table is printed once per run.
void BM_RasterTimeByCallKind(benchmark::State& state) {
    constexpr int Frames = 1200;
    constexpr int SampleEvery = 8;
    const auto which = static_cast<Game>(state.range(0));
    const char* names[] = {"title's game", "counted game", "undos"};
    for (auto _ : state) {
        RecordedGame game(which);
        RenderBench::RasterProfile profile;
        for (int frame = 0; frame < Frames; ++frame) {
            const bool sampled = frame % SampleEvery == 0;
            if (sampled) Platform::Sdl::DrawRecording::Start();
            game.platform->Run(1);
            if (!sampled) continue;
            const auto calls = Platform::Sdl::DrawRecording::Stop();
            profile.AddFrame(game.platform->Renderer().Sdl(), calls, 3);
        }
        state.counters["raster_ms"] = profile.MillisecondsPerFrame();
        std::printf("\n%s, %d frames, every %dth profiled:\n\n%s\n", names[state.range(0)],
                    Frames, SampleEvery, profile.Table().c_str());
    }
}

BENCHMARK(BM_RasterTimeByCallKind)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBoard720x1280AgainstRawSdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextTextureUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordedGameFrameStats)->Arg(1200)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FullBoard1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBoard720x1280)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBoardUndoFx1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldOnly1080x1920)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
