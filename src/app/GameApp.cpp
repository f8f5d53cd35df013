// The game's entry point behind main(); see GameApp.h.
#include "app/GameApp.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/AppServices.h"
#include "app/AudioOutRecorder.h"
#include "app/GameSceneBuilder.h"
#include "app/MovePlayer.h"
#include "flow/GameController.h"
#include "game/DataCenter.h"
#include "game/RewardsController.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "platform/core/DeviceLocale.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/audio/AudioCapture.h"
#include "platform/core/audio/AudioMixer.h"
#include "platform/core/ui/Toggle.h"
#include "platform/sdl/SdlPlatform.h"
#include "replay/ReplayController.h"
#include "skins/SkinsController.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/RewardsPanel.h"
#include "ui/views/IMenuOpener.h"
#include "ui/views/StartupView.h"

namespace Stackrise {
namespace {

constexpr int kStartUpFrames = 60;  // frames until the start-up has shown the title (its fade-in done)
constexpr int kMenuLead = 170;      // frames from opening the menu to the run's end (--menu)
constexpr int kMenuFadeFrames = 70;  // frames for the views' fade-out and the menu's fade-in

// The profile's reward counts, put back after a --menu unlock so a screenshot run earns nothing.
struct RewardCounts {
    int32_t progress = 0, skins = 1, replays = 0;
};

// Opens the menu (options mode, or the rewards tab after a replay) for --menu.
void OpenMenu(AppOptions::MenuTab tab) {
    const bool rewards = tab == AppOptions::MenuTab::Rewards || tab == AppOptions::MenuTab::Unlock;
    IMenuOpener::OpenMenuInScene(rewards ? IMenuOpener::Mode::Replay : IMenuOpener::Mode::Options);
}

// Once the menu is shown: the score tab, or the next reward unlocking on the rewards tab.
void ShowMenuTab(const GameScene& scene, AppOptions::MenuTab tab, std::optional<RewardCounts>& saved) {
    MenuView* menu = scene.menu.view.Get();
    if (menu == nullptr) return;
    if (tab == AppOptions::MenuTab::Score && menu->scoreToggle != nullptr) menu->scoreToggle->SetIsOn(true);
    RewardsController* rewards = scene.rewards.Get();
    RewardsPanel* panel = scene.menu.rewards.Get();
    const auto profile = DataCenter::PlayerData();
    if (tab != AppOptions::MenuTab::Unlock || rewards == nullptr || panel == nullptr || !profile) return;
    saved = RewardCounts{profile->currentRewardProgress, profile->unlockedSkins, profile->unlockedReplays};
    rewards->BeginCredit(nullptr, RewardsPanel::SkinCount(), RewardsPanel::ReplayCount());
    panel->StartTask(panel->ShowUnlockAnimation());
}

// --replay: as a player gets there, past the title by its start control into a game (the title's
// automatic player stops), then the replay as from the menu, the game kept aside until the replay ends.
int StartReplay(Platform::Sdl::SdlPlatform& platform, const GameScene& scene, int replayNumber, int frames) {
    frames += platform.Run(std::max(0, kStartUpFrames - frames));
    if (StartupView* title = scene.views.startupView.Get()) title->HandleReady();
    frames += platform.Run(1);
    ReplayController::LoadReplay(replayNumber - 1);
    return frames;
}

// Runs the loading frame (the scene starts, the renderer warms up; with --skin the skin is then picked
// through the profile, as in the menu), then the frames of play the options ask for, and returns how many
// of those ran. The platform runs without end when given no limit. With --replay the title's start
// control starts a game once the title stands, and the replay starts a frame later.
int RunFrames(Platform::Sdl::SdlPlatform& platform, const AppOptions& options, const GameScene& scene,
              std::optional<RewardCounts>& saved) {
    platform.RunLoadingFrame([&options] {
        if (!options.skin) return;
        if (const auto profile = DataCenter::PlayerData()) profile->SetSkin(*options.skin);
    });
    if (Platform::Application::QuitRequested()) return 0;
    const int limit = options.FrameLimit();  // 0: until the window closes
    int frames = 0;
    if (options.replay) frames = StartReplay(platform, scene, *options.replay, frames);
    if (options.menu && limit > 0) {
        // The menu opens kMenuLead frames before the end, its tab shows once it has faded in.
        const int opening = std::max(frames, limit - kMenuLead);
        if (frames < opening) frames += platform.Run(opening - frames);
        OpenMenu(*options.menu);
        const int shown = std::min(limit, frames + kMenuFadeFrames);
        if (frames < shown) frames += platform.Run(shown - frames);
        ShowMenuTab(scene, *options.menu, saved);
    }
    if (limit == 0) return frames + platform.Run(0);
    if (frames < limit) frames += platform.Run(limit - frames);
    return frames;
}

// The scripted finger starts the counted game from the position (a finger is added when no moves made one).
void StartFrom(const StartPosition& start, GameScene& scene) {
    if (scene.movePlayer == nullptr) {
        auto& player = scene.controller->Node().AddComponent<MovePlayer>();
        player.layout = scene.layout;
        player.startButton = scene.views.startButton;
        scene.movePlayer = &player;
    }
    scene.movePlayer->start = start;
}

// Draws the scene once more and writes it to path as a PNG; false (the reason on err) when it cannot.
bool WriteScreenshot(Platform::Sdl::SdlPlatform& platform, const std::filesystem::path& path,
                     std::ostream& err) {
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
            capture = std::make_unique<Platform::AudioCapture>(Platform::AudioMixer::MainShared(), false);
            capture->StreamTo(*options.audioOut);
        } catch (const std::exception& error) {
            err << "stackrise: --audio-out: " << error.what() << "\n";
            return 1;
        }
    }

    AppServices::Start();
    GameScene scene = GameSceneBuilder::Build(SceneSettings{}, options.moves);
    if (options.skin && *options.skin >= SkinsController::SkinCount()) {
        err << "stackrise: --skin: " << *options.skin << " is not a skin number (0 to "
            << SkinsController::SkinCount() - 1 << ")\n";
        Platform::Engine::Reset();
        return 2;
    }
    if (options.replay && *options.replay > static_cast<int>(ReplayController::Replays().size())) {
        err << "stackrise: --replay: " << *options.replay << " is not a replay number (1 to "
            << ReplayController::Replays().size() << ")\n";
        Platform::Engine::Reset();
        return 2;
    }
    if (!options.start.Empty()) StartFrom(options.start, scene);
    if (capture)
        Platform::Engine::ActiveScene().CreateNode("AudioOut").AddComponent<AudioOutRecorder>().capture =
            capture.get();
    std::optional<RewardCounts> savedCounts;
    const int frames = RunFrames(*platform, options, scene, savedCounts);
    // The picture is drawn again from the state the last frame left (a window's frame is gone once
    // presented), so it shows a skin picked after the only frame too.
    const bool shotWritten = !options.screenshot || WriteScreenshot(*platform, *options.screenshot, err);
    if (const auto profile = DataCenter::PlayerData(); profile && savedCounts) {
        if (RewardsController* rewards = scene.rewards.Get()) rewards->EndCredit();
        profile->currentRewardProgress = savedCounts->progress;
        profile->unlockedSkins = savedCounts->skins;
        profile->unlockedReplays = savedCounts->replays;
    }
    if (!Platform::Application::QuitRequested()) Platform::Application::Quit();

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
    if (capture) {
        try {
            capture->Finish();
        } catch (const std::exception& error) {
            err << "stackrise: --audio-out: " << error.what() << "\n";
            return 1;
        }
    }
    return shotWritten ? 0 : 1;
}

}  // namespace Stackrise
