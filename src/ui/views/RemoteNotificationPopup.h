// RemoteNotificationPopup: the start-up notice pushed through the remote settings, shown over every
// view and outside the view stack. Init sets its text and whether it blocks; a notice that does not
// block has a dismiss button (Dismiss destroys the notice), a blocking one stays until the application
// ends. The game controller instantiates it from the template kTemplateName (ViewsSceneBuilder
// registers it) under the view controller's node.
// Depends on platform/core (Behaviour, Text, scene nodes).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Platform {
class SceneNode;
class Text;
}  // namespace Platform

namespace Stackrise {

class RemoteNotificationPopup : public Platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "RemoteNotificationPopup";

    Platform::Text* message = nullptr;      // the notice text (own subtree)
    Platform::SceneNode* button = nullptr;  // the dismiss button's node (own subtree)
    bool block = false;                     // true: cannot be dismissed

    // Stores block, shows msg, shows the dismiss button exactly when block is false.
    void Init(const std::string& msg, bool block);
    // Destroys the notice unless it blocks.
    void Dismiss();
};

}  // namespace Stackrise
