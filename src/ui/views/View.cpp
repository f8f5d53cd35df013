// The base of the views; see View.h.
#include "ui/views/View.h"

#include "platform/core/SceneNode.h"
#include "platform/core/ui/FadeGroup.h"
#include "ui/views/ViewController.h"

namespace Stackrise {

namespace {
void SetNodesActive(View& view, bool active) {
    // Each node has its own active flag: switching on the view's node alone would leave a panel
    // that is itself off hidden.
    view.Node().SetActive(active);
    if (view.mainPanel != nullptr) view.mainPanel->Node().SetActive(active);
    if (view.lowerPanel != nullptr) view.lowerPanel->Node().SetActive(active);
}
}  // namespace

void View::Show() {
    SetNodesActive(*this, true);
}

void View::Hide() {
    SetNodesActive(*this, false);
}

void View::WakeAhead() {
    // Looks at the node's own flag, not at its parents.
    if (Node().ActiveSelf()) return;
    Platform::SceneNode* nodes[] = {&Node(), mainPanel != nullptr ? &mainPanel->Node() : nullptr,
                                    lowerPanel != nullptr ? &lowerPanel->Node() : nullptr};
    bool wasActive[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (nodes[i] == nullptr) continue;
        // The old flag is saved before the switch, so a panel that was on inside the closed view
        // comes back on, and one that was off goes back off.
        wasActive[i] = nodes[i]->ActiveSelf();
        nodes[i]->SetActive(true);
    }
    // Back in reverse, the view's own node last: its subtree leaves the hierarchy once.
    for (int i = 2; i >= 0; --i) {
        if (nodes[i] != nullptr) nodes[i]->SetActive(wasActive[i]);
    }
}

bool View::IsClosing() const {
    // Without a controller no view counts as closing, so presses keep acting.
    const ViewController* controller = ViewController::Exists() ? ViewController::Instance() : nullptr;
    return controller != nullptr && controller->IsClosing(*this);
}

}  // namespace Stackrise
