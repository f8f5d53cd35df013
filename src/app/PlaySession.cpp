// The game's flow until the menus arrive; see PlaySession.h.
#include "app/PlaySession.h"

#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "game/DataCenter.h"
#include "game/FormatUtils.h"
#include "localization/Localization.h"
#include "platform/core/Application.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/Text.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::LevelFailedEvent;
using Nuvik::Localization::Localization;

// Runs a plain game cycle: set up input and events, load data, start a game, refresh the header
// each frame and fade in a result panel when the game is lost. Update fetches the current game
// from DataCenter every time, so a new game reaches the header by itself. StartNewGame and the
// failure handler both stop running tasks first, so one game's fade cannot carry on into the next.
void PlaySession::Awake() {
    // One finger plays the board, at 60 frames per second.
    Platform::Application::SetMultiTouchEnabled(false);
    Platform::Application::SetTargetFrameRate(kFramesPerSecond);
    EventDispatcher::RegisterEventHandler<LevelFailedEvent>(this, &PlaySession::HandleLevelFailedEvent);
    if (playAgain != nullptr) playAgain->OnClick().AddListener([this] { StartNewGame(); });
    if (gameOverPanel != nullptr) gameOverPanel->SetActive(false);
}

void PlaySession::OnDestroy() {
    // Pairs with the registration in Awake, so the dispatcher keeps no handler for a destroyed
    // object.
    EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(this);
}

void PlaySession::Start() {
    // Static data has to be loaded before StartNewGame, which takes the match length from it.
    if (!DataCenter::StaticData()) DataCenter::LoadStaticData();
    if (!DataCenter::PlayerData()) DataCenter::LoadPlayerData();
    StartNewGame();
}

void PlaySession::StartNewGame() {
    StopAllTasks();
    if (gameOverPanel != nullptr) gameOverPanel->SetActive(false);
    DataCenter::NewGameData(-1, false);
    if (const auto game = DataCenter::GameData(); game && DataCenter::StaticData())
        game->matchTime = static_cast<float>(DataCenter::StaticData()->GameTime);
    ++_gamesStarted;
}

void PlaySession::Update() {
    const auto game = DataCenter::GameData();
    if (!game) return;
    if (timeText != nullptr)
        timeText->SetText(DataCenter::TimeAttackString(game->matchTime - game->gameTime));
    if (scoreText != nullptr) scoreText->SetText(FormatUtils::GroupedInteger(game->score));
    if (comboText != nullptr) comboText->SetText(FormatUtils::Multiplier(game->comboFactor));
}

void PlaySession::HandleLevelFailedEvent() {
    // ShowGameOver uses the panel unchecked and relies on this test.
    if (gameOverPanel == nullptr || !Node().ActiveInHierarchy()) return;
    StopAllTasks();
    StartTask(ShowGameOver());
}

Platform::Task PlaySession::ShowGameOver() {
    const auto game = DataCenter::GameData();
    // A game lost at 120 of 120 seconds reads TIME_UP; one lost at 80, or no game at all, reads
    // GAME_OVER.
    if (gameOverTitle != nullptr)
        gameOverTitle->SetText(Localization::GetString(game && game->gameTime >= game->matchTime ? "TIME_UP"
                                                                                                 : "GAME_OVER"));
    if (gameOverScore != nullptr)
        gameOverScore->SetText(Localization::GetString("SCORE") + " " +
                               FormatUtils::GroupedInteger(game ? game->score : 0));
    gameOverPanel->SetActive(true);
    // Alpha starts at 0 and follows elapsed time: frames of 0.125 seconds give 0, 0.42 and 0.83.
    for (float t = 0.0f; t < kPanelFadeTime; t += Platform::Time::DeltaTime()) {
        if (gameOverFade != nullptr) gameOverFade->SetAlpha(t / kPanelFadeTime);
        co_await Platform::WaitFrame{};
    }
    // The loop ends before alpha reaches 1, so the last step is set here.
    if (gameOverFade != nullptr) gameOverFade->SetAlpha(1.0f);
}

}  // namespace Stackrise
