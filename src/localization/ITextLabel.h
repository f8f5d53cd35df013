// The text seam of the localized text components: whatever shows a line of text on a scene node. A UI
// text component implements it directly, or the scene installs a label finder that adapts one.
#pragma once

#include <string>

namespace Nuvik::Localization {

// A text label's text, read and written.
class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    [[nodiscard]] virtual std::string Text() const = 0;
    virtual void SetText(std::string text) = 0;
};

}  // namespace Nuvik::Localization
