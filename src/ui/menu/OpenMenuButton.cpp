// The in-game menu button; see OpenMenuButton.h.
#include "ui/menu/OpenMenuButton.h"

#include "events/EventDispatcher.h"
#include "events/InputEvents.h"
#include "platform/core/ui/Button.h"
#include "ui/views/IMenuOpener.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::InputBlockEvent;

void OpenMenuButton::Awake() {
    EventDispatcher::RegisterEventHandler<InputBlockEvent>(this, &OpenMenuButton::HandleInputBlockEvent);
    OpenMenuButton* self = this;  // the button lives on this component's own subtree
    if (button != nullptr) button->OnClick().AddListener([self] { self->OpenMenu(); });
}

void OpenMenuButton::OnDestroy() {
    // Removes by address the handler that Awake registered, so a later event can't call into a
    // destroyed component.
    EventDispatcher::UnregisterEventHandler<InputBlockEvent>(static_cast<const void*>(this));
}

void OpenMenuButton::HandleInputBlockEvent(InputBlockEvent& evt) {
    // The flag is inverted and not counted, so the latest event wins: two blocks followed by one
    // release leave the button pressable.
    if (button != nullptr) button->SetInteractable(!evt.block);
}

void OpenMenuButton::OpenMenu() {
    // The mode also decides closing: Options returns to the running game instead of starting
    // another.
    IMenuOpener::OpenMenuInScene(IMenuOpener::Mode::Options);
}

}  // namespace Stackrise
