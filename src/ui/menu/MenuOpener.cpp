// Opening the menu in a mode; see MenuOpener.h.
#include "ui/menu/MenuOpener.h"

#include "platform/core/Log.h"
#include "ui/menu/MenuView.h"
#include "ui/views/ViewController.h"

namespace Stackrise {

// Makes the menu reachable through IMenuOpener: this component announces itself on waking, and
// OpenMenu then sets the mode on the view and loads it.
void MenuOpener::Awake() {
    IMenuOpener::Announce(*this, *this);
}

void MenuOpener::OpenMenu(Mode mode) {
    MenuView* view = menu.Get();
    ViewController* views = ViewController::Instance();
    // Checked before anything changes, so a failed call leaves the mode untouched.
    if (view == nullptr || views == nullptr) {
        Platform::Log::Warning("MENU: no menu view or view controller -> no menu opened");
        return;
    }
    view->SetMode(mode);
    views->LoadView<MenuView>(true, false);
}

}  // namespace Stackrise
