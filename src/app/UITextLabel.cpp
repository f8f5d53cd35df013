// UITextLabel forwards to the node's UI text; see UITextLabel.h.
#include "app/UITextLabel.h"

#include <utility>

#include "platform/core/SceneNode.h"
#include "platform/core/ui/Text.h"

namespace Stackrise {

Platform::Text* UITextLabel::Label() const { return GetComponent<Platform::Text>(); }

std::string UITextLabel::Text() const {
    const Platform::Text* label = Label();
    return label != nullptr ? std::string(label->GetText()) : std::string();
}

void UITextLabel::SetText(std::string text) {
    if (Platform::Text* label = Label()) label->SetText(std::move(text));
}

}  // namespace Stackrise
