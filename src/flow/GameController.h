// GameController: the game's top-level flow, one per scene (SingletonBehaviour). When it wakes it
// switches multi-touch off, aims at 60 frames per second and listens for the end of a game
// (LevelFailedEvent); when it starts it loads the tuning record and the profile, fetches the remote
// settings (the data center listens from then on, so no startup message is missed), wakes the closed
// views' components (still in the loading frame), waits a frame, opens the game view and the title over
// it (whose automatic player starts its own uncounted game), starts the music and the minute counter.
// It starts counted games (IGameStarter, for the title's start control, the loading view's time-out
// and the menu's close; OnMatchEnd), opens the menu in its game-over mode (IMenuOpener) one frame
// after a counted game ends, saves the profile when the application is paused or quits (after
// crediting the lines a running rewards animation still holds), and shows remote startup messages
// (IStartupMessagePresenter) as the one start-up notice over the views: a newer message replaces the
// one shown.
// Settings (scene values): music, the clip played from start-up.
// Depends on ui/views (ViewController, GameView, StartupView, RemoteNotificationPopup, IGameStarter,
// IMenuOpener), audio (SoundManager), game (DataCenter, RewardsController), the event service and
// platform/core.
#pragma once

#include <string>

#include "audio/SoundManager.h"
#include "game/IStartupMessagePresenter.h"
#include "platform/core/SceneRef.h"
#include "platform/core/Task.h"
#include "scene/SingletonBehaviour.h"
#include "ui/views/IGameStarter.h"

namespace Stackrise {

class RemoteNotificationPopup;

class GameController : public SingletonBehaviour<GameController>,
                       public IGameStarter,
                       public IStartupMessagePresenter {
public:
    static constexpr int kFramesPerSecond = 60;        // target frame rate
    static constexpr float kPlayTimeInterval = 60.0f;  // seconds of game time per counted minute

    SoundManager::AudioClipPtr music;  // played from start-up; none: silence

    // A counted game: the game view with its buttons at once, a new game seeded by the frame counter,
    // its time limit from the tuning record (set after the game's loaded handlers have run).
    void StartGame() override;
    // The menu closed after a game or a replay: the next game.
    void OnMatchEnd();
    // The start-up notice with msg over the views, replacing one already shown; block: it can never be
    // dismissed.
    void ShowStartupMessage(const std::string& msg, bool block) override;

    // Counted games started so far in this run.
    [[nodiscard]] int GamesStarted() const { return _gamesStarted; }
    // The start-up notice shown now, or null.
    [[nodiscard]] RemoteNotificationPopup* Notice() const { return _notice.Get(); }

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    Platform::Task StartUp();
    Platform::Task HandleLevelFailedEvent();
    Platform::Task UpdateTotalPlayTime();
    void OnLevelFailed();
    // Credits what the rewards animation has not credited yet, then saves the profile.
    static void SaveProfile();

    int _gamesStarted = 0;
    Platform::ComponentRef<RemoteNotificationPopup> _notice;  // destroyed by its own button, held weakly
};

}  // namespace Stackrise
