// GameTimerUI: the remaining time of the running game as a label ("1:05", DataCenter's time format) and
// as the time meter's falling fraction, refreshed every half second of game time while a profile and a
// game are loaded. The refresh task starts when the component first starts and runs for as long as the
// application does; when the game view is hidden and shown again (which stops a component's tasks) it
// is started again.
// Depends on game (DataCenter) and platform/core (Text).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Text;
}

namespace Stackrise {

class ValueBarController;

class GameTimerUI : public Platform::Behaviour {
public:
    static constexpr float kRefreshInterval = 0.5f;  // seconds of game time between refreshes

    Platform::Text* timerText = nullptr;               // the label (own subtree)
    ValueBarController* valueBarController = nullptr;  // the time meter (own subtree)

    // The label and meter from the running game's remaining time (nothing without a game).
    void UpdateTimer();
    // Tells the label every time it can show (Text::SetExpectedTexts), so they are fitted while the
    // scene loads, not in the frame a new second first shows. Called when built (the game view is
    // hidden while the scene loads, so it starts later) and again at Start, when the game is known; the
    // list is made again only when the longest time it must hold has changed.
    void ListTimesItCanShow();
    [[nodiscard]] bool IsRunning() const { return _timerTask.Running(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // A new time limit shows at once: a game the player starts gets its limit only after the loaded
    // handlers have run, and the loop's next refresh may be up to half a second away.
    void Update() override;

private:
    Platform::Task TimerLoop();
    // The time at once (enabled, or a game made current): the label is never drawn empty or stale
    // until the loop's next refresh.
    void ShowTimeNow();

    Platform::TaskHandle _timerTask;
    bool _started = false;
    float _shownLimit = -1.0f;  // the time limit of the game the label last showed
    int _listedSeconds = -1;    // the longest time the label's list of expected texts holds
};

}  // namespace Stackrise
