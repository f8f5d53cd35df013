// The base of the views; see View.h.
#include "ui/views/View.h"

#include "platform/core/SceneNode.h"
#include "platform/core/ui/FadeGroup.h"
#include "ui/views/ViewController.h"

namespace Stackrise {

namespace {
void SetNodesActive(View& view, bool active) {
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

bool View::IsClosing() const {
    const ViewController* controller = ViewController::Exists() ? ViewController::Instance() : nullptr;
    return controller != nullptr && controller->IsClosing(*this);
}

}  // namespace Stackrise
