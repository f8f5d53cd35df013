// UITextLabel: the bridge between the localized text components and the engine's UI text — it shows
// the localized text in the Platform::Text on its own node. Depends on localization and platform/core.
#pragma once

#include <string>

#include "localization/ITextLabel.h"
#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Stackrise {

// The text label of a node with a Platform::Text, as the localized text components see it.
class UITextLabel : public Platform::Behaviour, public Nuvik::Localization::ITextLabel {
public:
    [[nodiscard]] std::string Text() const override;
    void SetText(std::string text) override;

private:
    [[nodiscard]] Platform::Text* Label() const;
};

}  // namespace Stackrise
