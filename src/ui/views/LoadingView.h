// LoadingView: a waiting screen with a time-out. If it is still open timeoutTime seconds (game time)
// after it was shown, it opens the popup with "NET_ERROR_CRITICAL", whose positive answer starts a game
// through the scene's IGameStarter; hiding it first cancels the time-out. No flow of the game opens it.
// Depends on View, PopupView, ViewController, IGameStarter, the localization facade, platform/core.
#pragma once

#include "platform/core/Task.h"
#include "ui/views/View.h"

namespace Stackrise {

class LoadingView : public View {
public:
    static constexpr float kDefaultTimeoutTime = 5.0f;  // seconds
    static constexpr const char* kTimeoutKey = "NET_ERROR_CRITICAL";

    float timeoutTime = kDefaultTimeoutTime;  // seconds of game time before the error popup

    // Base Show, the time-out started.
    void Show() override;
    // Base Hide, the time-out cancelled.
    void Hide() override;
    // Frame task: waits timeoutTime seconds, then opens the error popup.
    Platform::Task WaitForTimeout();
};

}  // namespace Stackrise
