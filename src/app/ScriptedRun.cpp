// The frames of a run and their staging; see ScriptedRun.h.
#include "app/ScriptedRun.h"

#include <algorithm>

#include "app/GameScene.h"
#include "app/MovePlayer.h"
#include "flow/GameController.h"
#include "game/DataCenter.h"
#include "game/RewardsController.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneNode.h"
#include "platform/core/input/PointerRouter.h"
#include "platform/core/ui/Toggle.h"
#include "platform/sdl/SdlPlatform.h"
#include "replay/ReplayController.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/RewardsPanel.h"
#include "ui/views/IMenuOpener.h"
#include "ui/views/StartupView.h"

namespace Stackrise {
namespace {

constexpr int kStartUpFrames = 60;   // frames until the start-up has shown the title (its fade-in done)
constexpr int kMenuLead = 170;       // frames from opening the menu to the run's end (--menu)
constexpr int kMenuFadeFrames = 70;  // frames for the views' fade-out and the menu's fade-in

// Opens the menu (options mode, or the rewards tab after a replay) for --menu.
void OpenMenu(AppOptions::MenuTab tab) {
    const bool rewards = tab == AppOptions::MenuTab::Rewards || tab == AppOptions::MenuTab::Unlock;
    IMenuOpener::OpenMenuInScene(rewards ? IMenuOpener::Mode::Replay : IMenuOpener::Mode::Options);
}

}  // namespace

ScriptedRun::ScriptedRun(const AppOptions& options, GameScene& scene) : _options(options), _scene(scene) {}

void ScriptedRun::PrepareStart() {
    if (_options.start.Empty()) return;
    if (_scene.movePlayer == nullptr) {
        auto& player = _scene.controller->Node().AddComponent<MovePlayer>();
        player.layout = _scene.layout;
        player.startButton = _scene.views.startButton;
        _scene.movePlayer = &player;
    }
    _scene.movePlayer->start = _options.start;
}

int ScriptedRun::RunFrames(Platform::Sdl::SdlPlatform& platform) {
    platform.RunLoadingFrame([this] {
        if (_options.skin) {
            if (const auto profile = DataCenter::PlayerData()) profile->SetSkin(*_options.skin);
        }
        // The scene is built and started: what the first press would learn and list is done now.
        Platform::PointerRouter::WarmUp(Platform::Engine::ActiveScene());
    });
    if (Platform::Application::QuitRequested()) return 0;
    const int limit = _options.FrameLimit();  // 0: until the window closes
    int frames = 0;
    if (_options.replay) frames = StartReplay(platform, frames);
    if (_options.menu && limit > 0) frames = StageMenu(platform, frames, limit);
    if (limit == 0) return frames + platform.Run(0);
    if (frames < limit) frames += platform.Run(limit - frames);
    return frames;
}

// As a player gets there: past the title by its start control into a game (the title's automatic player
// stops), then the replay as from the menu, the game kept aside until the replay ends.
int ScriptedRun::StartReplay(Platform::Sdl::SdlPlatform& platform, int frames) {
    frames += platform.Run(std::max(0, kStartUpFrames - frames));
    if (StartupView* title = _scene.views.startupView.Get()) title->HandleReady();
    frames += platform.Run(1);
    ReplayController::LoadReplay(*_options.replay - 1);
    return frames;
}

// The menu opens kMenuLead frames before the end; its tab shows once it has faded in.
int ScriptedRun::StageMenu(Platform::Sdl::SdlPlatform& platform, int frames, int limit) {
    const int opening = std::max(frames, limit - kMenuLead);
    if (frames < opening) frames += platform.Run(opening - frames);
    OpenMenu(*_options.menu);
    const int shown = std::min(limit, frames + kMenuFadeFrames);
    if (frames < shown) frames += platform.Run(shown - frames);
    ShowMenuTab();
    return frames;
}

// Once the menu is shown: the score tab, or the next reward unlocking on the rewards tab.
void ScriptedRun::ShowMenuTab() {
    const AppOptions::MenuTab tab = *_options.menu;
    MenuView* menu = _scene.menu.view.Get();
    if (menu == nullptr) return;
    if (tab == AppOptions::MenuTab::Score && menu->scoreToggle != nullptr) menu->scoreToggle->SetIsOn(true);
    RewardsController* rewards = _scene.rewards.Get();
    RewardsPanel* panel = _scene.menu.rewards.Get();
    const auto profile = DataCenter::PlayerData();
    if (tab != AppOptions::MenuTab::Unlock || rewards == nullptr || panel == nullptr || !profile) return;
    _savedCounts = RewardCounts{profile->currentRewardProgress, profile->unlockedSkins, profile->unlockedReplays};
    rewards->BeginCredit(nullptr, RewardsPanel::SkinCount(), RewardsPanel::ReplayCount());
    panel->StartTask(panel->ShowUnlockAnimation());
}

void ScriptedRun::RestoreRewardCounts() {
    const auto profile = DataCenter::PlayerData();
    if (!profile || !_savedCounts) return;
    if (RewardsController* rewards = _scene.rewards.Get()) rewards->EndCredit();
    profile->currentRewardProgress = _savedCounts->progress;
    profile->unlockedSkins = _savedCounts->skins;
    profile->unlockedReplays = _savedCounts->replays;
}

}  // namespace Stackrise
