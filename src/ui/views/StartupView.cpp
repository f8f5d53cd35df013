// The title view; see StartupView.h.
#include "ui/views/StartupView.h"

#include "events/EventDispatcher.h"
#include "events/InputEvents.h"
#include "input/ColumnInput.h"
#include "ui/views/IGameStarter.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::InputDownEvent;

void StartupView::Show() {
    View::Show();
    _readyHandled = false;
    if (BoardInputAI* player = ai.Get()) player->SetEnabled(true);
    // Shown again while open (an overlay reloaded), it must still answer a touch only once.
    EventDispatcher::UnregisterEventHandler<InputDownEvent>(static_cast<const void*>(this));
    EventDispatcher::RegisterEventHandler<InputDownEvent>(this, &StartupView::DisableAI);
}

void StartupView::Hide() {
    View::Hide();
    // However a game takes the board from the title (its start control, or a game started directly),
    // the automatic player must not go on playing it.
    if (BoardInputAI* player = ai.Get()) player->SetEnabled(false);
    EventDispatcher::UnregisterEventHandler<InputDownEvent>(static_cast<const void*>(this));
}

void StartupView::OnDestroy() {
    EventDispatcher::UnregisterEventHandler<InputDownEvent>(static_cast<const void*>(this));
}

void StartupView::DisableAI() {
    BoardInputAI* player = ai.Get();
    if (player == nullptr || !player->Enabled()) return;
    ColumnInput::SetDragging(player->IsDragging());
    player->SetEnabled(false);
}

void StartupView::HandleReady() {
    if (_readyHandled || IsClosing()) return;
    _readyHandled = true;
    DisableAI();
    IGameStarter::StartGameInScene();
}

}  // namespace Stackrise
