// The views' text label; see ViewTextLabel.h.
#include "ui/views/ViewTextLabel.h"

#include <utility>

#include "platform/core/SceneNode.h"
#include "platform/core/ui/Text.h"

namespace Stackrise {

// Passes text to and from the Platform::Text on the same node, looked up anew on each call;
// without one, Text returns an empty string and SetText does nothing.
Platform::Text* ViewTextLabel::Label() const {
    return GetComponent<Platform::Text>();
}

std::string ViewTextLabel::Text() const {
    const Platform::Text* label = Label();
    return label != nullptr ? label->GetText() : std::string();
}

void ViewTextLabel::SetText(std::string text) {
    if (Platform::Text* label = Label()) label->SetText(std::move(text));
}

}  // namespace Stackrise
