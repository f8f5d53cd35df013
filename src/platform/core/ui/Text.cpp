// A label of the canvas; see Text.h.
#include "platform/core/ui/Text.h"

namespace Platform {

float Text::HorizontalAlignment() const {
    switch (_alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return 0.0f;
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return 0.5f;
        default:
            return 1.0f;
    }
}

float Text::VerticalAlignment() const {
    switch (_alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 0.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 1.0f;
    }
}

}  // namespace Platform
