// The loading view; see LoadingView.h.
#include "ui/views/LoadingView.h"

#include "localization/Localization.h"
#include "ui/views/IGameStarter.h"
#include "ui/views/PopupView.h"
#include "ui/views/ViewController.h"

namespace Stackrise {

void LoadingView::Show() {
    View::Show();
    // The wait runs as a task of this view, so it belongs to the showing that started it.
    StartTask(WaitForTimeout());
}

void LoadingView::Hide() {
    View::Hide();
    // Stops every task of the view, not just the time-out, so any task added here ends with the
    // hide too.
    StopAllTasks();
}

Platform::Task LoadingView::WaitForTimeout() {
    co_await Platform::WaitSeconds{timeoutTime};
    ViewController* controller = ViewController::Instance();
    PopupView* popup = controller != nullptr ? controller->LoadView<PopupView>(true, false) : nullptr;
    // With no negative callback the popup offers a single button.
    if (popup != nullptr)
        popup->Init(Nuvik::Localization::Localization::GetString(kTimeoutKey),
                    &IGameStarter::StartGameInScene, nullptr, true);
}

}  // namespace Stackrise
