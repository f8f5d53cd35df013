// ViewTextLabel: the text label the localized text components (LocalizedText) write to on a view's
// node — it forwards to the node's Platform::Text. Depends on localization and platform/core.
#pragma once

#include <string>

#include "localization/ITextLabel.h"
#include "platform/core/Component.h"

namespace Platform {
class Text;
}

namespace Stackrise {

class ViewTextLabel : public Platform::Behaviour, public Nuvik::Localization::ITextLabel {
public:
    [[nodiscard]] std::string Text() const override;
    void SetText(std::string text) override;

private:
    [[nodiscard]] Platform::Text* Label() const;
};

}  // namespace Stackrise
