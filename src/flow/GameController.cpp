// The game's top-level flow; see GameController.h.
#include "flow/GameController.h"

#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "game/DataCenter.h"
#include "game/RewardsController.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/RemoteSettings.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"
#include "ui/views/GameView.h"
#include "ui/views/IMenuOpener.h"
#include "ui/views/RemoteNotificationPopup.h"
#include "ui/views/StartupView.h"
#include "ui/views/ViewController.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::LevelFailedEvent;

void GameController::OnSingletonAwake() {
    // One finger plays the board, at 60 frames per second.
    Platform::Application::SetMultiTouchEnabled(false);
    Platform::Application::SetTargetFrameRate(kFramesPerSecond);
    EventDispatcher::RegisterEventHandler<LevelFailedEvent>(this, &GameController::OnLevelFailed);
    // The title's start press then starts the game without searching the scene for its starter.
    IGameStarter::Announce(*this, *this);
}

void GameController::OnSingletonDestroy() {
    EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(static_cast<const void*>(this));
}

void GameController::Start() {
    StartTask(StartUp());
}

Platform::Task GameController::StartUp() {
    DataCenter::LoadStaticData();
    DataCenter::LoadPlayerData();
    // The data center listens for the remote settings from LoadStaticData on: fetched any earlier, a
    // quick answer (a file, the cache) could complete before anyone listens and its message be lost.
    Platform::RemoteSettings::Fetch();
    // Still the loading frame: the views' components wake now, with the profile and its skin in place,
    // so that the first frame of play only shows them.
    if (ViewController* views = ViewController::Instance()) views->WakeClosedViews();
    co_await Platform::WaitFrame{};
    if (ViewController* views = ViewController::Instance()) {
        views->LoadView<GameView>(false, true);
        // The title's automatic player starts its own uncounted game on the board behind it.
        views->LoadView<StartupView>(true, false);
    } else {
        Platform::Log::Warning("FLOW: no view controller in the scene -> no title, no game view");
    }
    if (SoundManager* sound = SoundManager::Instance(); sound != nullptr && music) sound->PlayMusic(music);
    StartTask(UpdateTotalPlayTime());
}

void GameController::StartGame() {
    if (ViewController* views = ViewController::Instance()) views->LoadView<GameView>(true, true);
    DataCenter::NewGameData(-1, false);
    // After the game's loaded handlers: the board has filled, the clock starts from the tuning record.
    if (const auto game = DataCenter::GameData(); game && DataCenter::StaticData())
        game->matchTime = static_cast<float>(DataCenter::StaticData()->GameTime);
    ++_gamesStarted;
}

void GameController::OnMatchEnd() {
    StartGame();
}

void GameController::OnLevelFailed() {
    StartTask(HandleLevelFailedEvent());
}

Platform::Task GameController::HandleLevelFailedEvent() {
    co_await Platform::WaitFrame{};
    const auto game = DataCenter::GameData();
    // The automatic player's game and replays open nothing.
    if (!game || game->IsTutorial()) co_return;
    IMenuOpener::OpenMenuInScene(IMenuOpener::Mode::GameOver);
}

Platform::Task GameController::UpdateTotalPlayTime() {
    for (;;) {
        co_await Platform::WaitSeconds{kPlayTimeInterval};
        if (const auto profile = DataCenter::PlayerData()) ++profile->statsData.totalMinutes;
    }
}

void GameController::SaveProfile() {
    // A game's lines still moving into the reward bar are credited first, whatever order the scene
    // calls the pause and quit handlers in: the save must hold them.
    if (RewardsController::Exists()) RewardsController::Instance()->CreditRemaining();
    DataCenter::SavePlayerData();
}

void GameController::OnApplicationPause(bool paused) {
    if (paused) SaveProfile();
}

void GameController::OnApplicationQuit() {
    SaveProfile();
}

void GameController::ShowStartupMessage(const std::string& msg, bool block) {
    ViewController* views = ViewController::Instance();
    if (views == nullptr) {
        Platform::Log::Warning("FLOW: no view controller in the scene -> startup message not shown");
        return;
    }
    // A newer message takes the place of the one shown: notices never pile up.
    if (RemoteNotificationPopup* shown = _notice.Get()) Platform::DestroyImmediate(&shown->Node());
    Platform::SceneNode* node =
        Platform::Templates::Instantiate(RemoteNotificationPopup::kTemplateName, &views->Node());
    auto* notice = node != nullptr ? node->GetComponent<RemoteNotificationPopup>() : nullptr;
    if (notice == nullptr) {
        Platform::Log::Warning("FLOW: no \"RemoteNotificationPopup\" template -> startup message not shown");
        return;
    }
    notice->Init(msg, block);
    _notice = notice;
}

}  // namespace Stackrise
