// The start-up notice; see RemoteNotificationPopup.h.
#include "ui/views/RemoteNotificationPopup.h"

#include "platform/core/SceneNode.h"
#include "platform/core/ui/Text.h"

namespace Stackrise {

void RemoteNotificationPopup::Init(const std::string& msg, bool blocking) {
    block = blocking;
    if (message != nullptr) message->SetText(msg);
    if (button != nullptr) button->SetActive(!blocking);
}

void RemoteNotificationPopup::Dismiss() {
    // A blocking notice refuses here as well, not only by its hidden button. Before Init, block is
    // false and the notice can be dismissed.
    if (!block) Platform::Destroy(&Node());
}

}  // namespace Stackrise
