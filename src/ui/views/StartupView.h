// StartupView: the title, an overlay over the game view with the automatic player playing the board
// behind it. Showing it switches the automatic player on and listens for a touch on a board column
// (InputDownEvent), which takes the board over: DisableAI hands the automatic player's drag to the
// finger (ColumnInput's shared Dragging) and switches the player off; the title stays open until the
// start control (HandleReady) starts a counted game through the scene's IGameStarter.
// HandleReady acts once per showing and not while the title is being faded out, so a double tap
// never starts two games. Hiding the title switches the automatic player off, however the game began.
// Depends on View, IGameStarter, input (BoardInputAI, ColumnInput), the event service, platform/core.
#pragma once

#include "input/BoardInputAI.h"
#include "platform/core/SceneRef.h"
#include "ui/views/View.h"

namespace Stackrise {

class StartupView : public View {
public:
    // The automatic player; built beside the board, so held weakly.
    Platform::ComponentRef<BoardInputAI> ai;

    // Base Show, the automatic player on, the board touch handler registered (once).
    void Show() override;
    // Base Hide, the board touch handler dropped.
    void Hide() override;
    // When the automatic player is on: its drag goes on under the finger, and it is switched off.
    void DisableAI();
    // The start control: DisableAI, then a counted game.
    void HandleReady();

protected:
    void OnDestroy() override;

private:
    bool _readyHandled = false;  // the start control was used since the title was last shown
};

}  // namespace Stackrise
