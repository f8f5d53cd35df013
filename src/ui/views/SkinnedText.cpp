// Skin-following text colours; see SkinnedText.h.
#include "ui/views/SkinnedText.h"

#include <algorithm>
#include <cmath>

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Text.h"
#include "skins/SkinsController.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::SkinModifiedEvent;

namespace {

constexpr Platform::Color kDarkText{0.08f, 0.08f, 0.1f, 1.0f};

// Turns an sRGB channel into linear light, as luminance needs: 0.5 becomes about 0.214, while
// values up to 0.04045 take the straight part of the curve.
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha is ignored, which is why callers
// pass opaque colours.
float Luminance(Platform::Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// The popup background as seen: blended over the camera's clear colour by its alpha.
Platform::Color Seen(const SkinColors& colors) {
    const float a = std::clamp(colors.popupBackground.a, 0.0f, 1.0f);
    // Example: black at alpha 0.5 over a white clear colour counts as a grey of 0.5.
    return Platform::Color::Lerp(colors.cameraBackground, colors.popupBackground, a).WithAlpha(1.0f);
}

}  // namespace

// The lighter colour goes on top, so the order of a and b does not matter. White against black
// gives 1.05 / 0.05 = 21, equal colours give 1.
float SkinnedText::Contrast(Platform::Color a, Platform::Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Platform::Color SkinnedText::ColorFor(SkinTextRole role, const SkinColors* colors, Platform::Color fallback) {
    if (colors == nullptr) return fallback;
    switch (role) {
        case SkinTextRole::Normal:
            return colors->normalText;
        case SkinTextRole::TimeCombo:
            return colors->timeComboText;
        case SkinTextRole::OnPopup: {
            const Platform::Color background = Seen(*colors);
            // Example: on a grey of 0.5 a white normal text reaches only 1.05 / 0.264, about 3.98,
            // and fails; the dark text reaches about 4.6 and is taken. On a tie white wins.
            if (Contrast(colors->normalText, background) >= kMinimumContrast) return colors->normalText;
            return Contrast(Platform::Color::White(), background) >= Contrast(kDarkText, background)
                       ? Platform::Color::White()
                       : kDarkText;
        }
    }
    // Reached only by a role value outside the enum.
    return fallback;
}

void SkinnedText::Awake() {
    // Stays registered while the node is hidden, so a skin change recolours closed views as well.
    EventDispatcher::RegisterEventHandler<SkinModifiedEvent>(this, &SkinnedText::Refresh);
}

void SkinnedText::OnEnable() {
    Refresh();
}

void SkinnedText::OnDestroy() {
    EventDispatcher::UnregisterEventHandler<SkinModifiedEvent>(static_cast<const void*>(this));
}

void SkinnedText::Refresh() {
    Platform::Text* text = _text.Get();
    if (text == nullptr) {
        text = GetComponent<Platform::Text>();
        if (text == nullptr) return;
        _text = text;
    }
    // The raw pointer is used only within this statement and the colour comes back by value, so
    // nothing here holds on to the skin.
    text->SetColor(ColorFor(role, SkinsController::SkinColors().get(), fallbackColor));
}

}  // namespace Stackrise
