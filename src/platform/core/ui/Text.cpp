// A label of the canvas; see Text.h.
#include "platform/core/ui/Text.h"

namespace Platform {

// The anchors come in rows of three (upper, middle, lower), each left, centre, right.
float Text::HorizontalAlignment() const {
    return static_cast<float>(static_cast<int>(_alignment) % 3) * 0.5f;
}
float Text::VerticalAlignment() const {
    return static_cast<float>(static_cast<int>(_alignment) / 3) * 0.5f;
}

void Text::SetBestFit(int minSize, int maxSize) {
    _bestFit = true;
    SetFontSize(maxSize);
    _minFontSize = minSize < 1 ? 1 : minSize;
}

}  // namespace Platform
