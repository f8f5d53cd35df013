// View: the base of every screen of the game. A view is a component under the view controller's node
// with a content panel (mainPanel) whose opacity the controller fades, an optional lower button bar
// (lowerPanel) that only the top view shows and lets be touched, and whether it opens over the views
// already open (isOverlay) instead of closing them. Views are only opened and closed through the
// ViewController (LoadView, HideTopView).
// Depends on platform/core (Behaviour, FadeGroup).
#pragma once

#include "platform/core/Component.h"

namespace Platform {
class FadeGroup;
}

namespace Stackrise {

// A screen of the view stack.
class View : public Platform::Behaviour {
public:
    // Both panels live on nodes of the view's own subtree, so plain pointers are safe here.
    Platform::FadeGroup* mainPanel = nullptr;   // the content; required
    Platform::FadeGroup* lowerPanel = nullptr;  // the lower button bar; may be absent
    bool isOverlay = false;                     // opens over the open views instead of closing them

    // Activates the view's node, the main panel's node and the lower panel's node.
    virtual void Show();
    // Deactivates the same three nodes.
    virtual void Hide();
    // Wakes the components of a closed view ahead of its first showing: its three nodes are switched on
    // and back to how they were, so their Awake (and an OnEnable with its OnDisable) run now, in a
    // loading frame, instead of in the frame that first shows the view. Nothing when the view's node is
    // already active. Not a showing: Show and Hide are not called.
    void WakeAhead();

    // True while the view controller fades this view out to close it: presses on the view then must
    // not act any more (a double tap must not answer twice).
    [[nodiscard]] bool IsClosing() const;
};

}  // namespace Stackrise
