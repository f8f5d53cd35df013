// PlaySession: the game's flow while the menus and the game controller are still to come — it switches
// multi-touch off and aims at 60 frames per second, loads the tuning record and the player's profile and
// starts a new game of StaticData::GameTime seconds when the scene starts, keeps the header (time left, score, combo) up to date, and when the game is lost shows a
// panel with the result and a button that starts the next game.
// Settings: the header texts, the game-over panel and its texts and button (set by GameScene).
// Depends on the game's DataCenter, the event service and platform/core (UI, fade groups, frame tasks).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Button;
class FadeGroup;
class SceneNode;
class Text;
}  // namespace Platform

namespace Stackrise {

// Starts games and shows their state.
class PlaySession : public Platform::Behaviour {
public:
    static constexpr float kPanelFadeTime = 0.3f;  // seconds of the game-over panel's fade-in
    static constexpr int kFramesPerSecond = 60;    // the target frame rate of the game

    Platform::Text* timeText = nullptr;
    Platform::Text* scoreText = nullptr;
    Platform::Text* comboText = nullptr;
    Platform::SceneNode* gameOverPanel = nullptr;
    Platform::FadeGroup* gameOverFade = nullptr;
    Platform::Text* gameOverTitle = nullptr;
    Platform::Text* gameOverScore = nullptr;
    Platform::Button* playAgain = nullptr;

    // Games started so far.
    [[nodiscard]] int GamesStarted() const { return _gamesStarted; }
    // Hides the game-over panel and starts a new counted game seeded by the frame counter.
    void StartNewGame();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleLevelFailedEvent();
    Platform::Task ShowGameOver();

    int _gamesStarted = 0;
};

}  // namespace Stackrise
