// The game's entry point behind main(); see GameApp.h.
#include "app/GameApp.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/AppServices.h"
#include "app/AudioOutRecorder.h"
#include "app/GameSceneBuilder.h"
#include "app/MovePlayer.h"
#include "app/ScriptedRun.h"
#include "flow/GameController.h"
#include "game/DataCenter.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "platform/core/DeviceLocale.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/audio/AudioCapture.h"
#include "platform/core/audio/AudioMixer.h"
#include "platform/sdl/SdlPlatform.h"
#include "replay/ReplayController.h"
#include "skins/SkinsController.h"

namespace Stackrise {
namespace {

// Draws the scene once more and writes it to path as a PNG; false (the reason on err) when it cannot.
bool WriteScreenshot(Platform::Sdl::SdlPlatform& platform, const std::filesystem::path& path,
                     std::ostream& err) {
    // Renders first, saves next and presents last, because a window's frame is gone once
    // presented. A failed save still reaches Present and is reported through the return value, so
    // the run goes on to its summary and shutdown.
    Platform::Sdl::Display& display = platform.GetDisplay();
    platform.Renderer().Render(display.GetViewport());
    bool written = true;
    try {
        display.SavePng(path);
    } catch (const std::exception& error) {
        err << "stackrise: --screenshot: " << error.what() << "\n";
        written = false;
    }
    display.Present();
    return written;
}

}  // namespace

// Options, platform, capture, services, scene, frames and shutdown follow each other because the
// later stages rely on the earlier ones. Until AppServices::Start an error can simply return;
// after it, an early return has to reset the engine first.
int GameApp::Run(const AppOptions& options, std::ostream& out, std::ostream& err) {
    if (options.dataDir) Platform::DataFolder::SetRoot(*options.dataDir);
    if (options.locale) {
        try {
            Platform::DeviceLocale::SetOverride(*options.locale);
        } catch (const std::invalid_argument& error) {
            err << "stackrise: --locale: " << error.what() << "\n";
            return 2;
        }
    }

    Platform::Sdl::SdlPlatform::Options platformOptions;
    platformOptions.display.width = options.Width();
    platformOptions.display.height = options.Height();
    platformOptions.display.headless = options.headless;
    // A capture renders the mixer itself: a sound card pulling frames too would take some of them.
    platformOptions.audio = !options.audioOut;
    std::unique_ptr<Platform::Sdl::SdlPlatform> platform;
    try {
        platform = std::make_unique<Platform::Sdl::SdlPlatform>(platformOptions);
    } catch (const std::exception& error) {
        err << "stackrise: cannot start: " << error.what() << "\n";
        return 1;
    }
    platform->InstallHooks();
    if (options.frameStats) platform->EnableFrameStats();

    std::unique_ptr<Platform::AudioCapture> capture;
    if (options.audioOut) {
        try {
            // The capture is set up before any service or scene exists, so an output path that
            // fails here ends the run with nothing in the engine to reset.
            capture = std::make_unique<Platform::AudioCapture>(Platform::AudioMixer::MainShared(), false);
            capture->StreamTo(*options.audioOut);
        } catch (const std::exception& error) {
            err << "stackrise: --audio-out: " << error.what() << "\n";
            return 1;
        }
    }

    AppServices::Start();
    GameScene scene = GameSceneBuilder::Build(SceneSettings{}, options.moves);
    // Skin numbers start at 0: with 5 skins, 4 is the last one accepted and 5 ends the run with
    // status 2.
    if (options.skin && *options.skin >= SkinsController::SkinCount()) {
        err << "stackrise: --skin: " << *options.skin << " is not a skin number (0 to "
            << SkinsController::SkinCount() - 1 << ")\n";
        // The scene is already built at this point, so it is torn down here, while the platform, a
        // local that is destroyed on return, still exists.
        Platform::Engine::Reset();
        return 2;
    }
    // Replay numbers count from 1, so the number of replays is itself a valid choice: with 3
    // replays, 3 passes and 4 is refused.
    if (options.replay && *options.replay > static_cast<int>(ReplayController::Replays().size())) {
        err << "stackrise: --replay: " << *options.replay << " is not a replay number (1 to "
            << ReplayController::Replays().size() << ")\n";
        Platform::Engine::Reset();
        return 2;
    }
    ScriptedRun run(options, scene);
    run.PrepareStart();
    // The component gets a plain pointer, while the unique_ptr in this function keeps ownership.
    // The reset below removes the scene before the capture is released, so the pointer does not
    // outlive its target.
    if (capture)
        Platform::Engine::ActiveScene().CreateNode("AudioOut").AddComponent<AudioOutRecorder>().capture =
            capture.get();
    const int frames = run.RunFrames(*platform);
    // The picture is drawn again from the state the last frame left (a window's frame is gone once
    // presented), so it shows a skin picked after the only frame too.
    const bool shotWritten = !options.screenshot || WriteScreenshot(*platform, *options.screenshot, err);
    run.RestoreRewardCounts();
    if (!Platform::Application::QuitRequested()) Platform::Application::Quit();

    // Has to be read before the engine reset, which clears the data center. Without a game, score
    // and lines are printed as 0.
    const auto game = DataCenter::GameData();
    out << "stackrise: " << frames << " frames " << (options.headless ? "headless" : "in a window") << " at "
        << options.Width() << "x" << options.Height() << " (" << platform->GetDisplay().RendererName() << ")"
        << ", game " << (scene.controller ? scene.controller->GamesStarted() : 0) << ", score "
        << (game ? game->score : 0) << ", lines " << (game ? game->LinesCleared() : 0);
    if (scene.movePlayer != nullptr)
        out << ", moves " << scene.movePlayer->MovesPlayed() << "/" << scene.movePlayer->moves.size();
    if (options.screenshot)
        out << (shotWritten ? ", screenshot " + options.screenshot->string() : ", no screenshot");
    if (capture) out << ", audio " << options.audioOut->string();
    out << "\n";
    if (const Platform::FrameStats* stats = platform->Stats()) out << stats->Line() << "\n";

    AppServices::Stop();
    // The scene and every registered service go first, while the backend they draw with is still there.
    Platform::Engine::Reset();
    // Finishes after the reset, when no AudioOutRecorder is left to advance the capture. An error
    // here gives status 1 even if the screenshot was written.
    if (capture) {
        try {
            capture->Finish();
        } catch (const std::exception& error) {
            err << "stackrise: --audio-out: " << error.what() << "\n";
            return 1;
        }
    }
    // Without --screenshot, shotWritten is true, so only a picture that was asked for and failed
    // turns a completed run into status 1.
    return shotWritten ? 0 : 1;
}

}  // namespace Stackrise
