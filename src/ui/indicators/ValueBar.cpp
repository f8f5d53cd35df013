// One meter segment; see ValueBar.h.
#include "ui/indicators/ValueBar.h"

#include "platform/core/ui/UIImage.h"

namespace Stackrise {

// Looks the image up on first use, so the setters also work before Init.
Platform::UIImage* ValueBar::Image() {
    if (image == nullptr) image = GetComponent<Platform::UIImage>();
    return image;
}

// The colour has to be captured before SetAlpha, which writes the whole stored colour back to the
// image; otherwise the segment would turn white.
void ValueBar::Init(float /*normalizedSize*/, float threshold) {
    image = GetComponent<Platform::UIImage>();
    normalizedValue = threshold;
    if (image != nullptr) color = image->Color();
    SetIsFilled(true);
    SetAlpha(1.0f);
}

// The comparison is strict: with a threshold of 0.25, a value of 0.75 leaves the segment dark and
// 0.8 lights it.
void ValueBar::UpdateValue(float value) {
    SetIsFilled(1.0f - value < normalizedValue);
}

void ValueBar::SetAlpha(float alpha) {
    color.a = alpha;
    if (Platform::UIImage* segment = Image()) segment->SetColor(color);
}

void ValueBar::SetSprite(std::shared_ptr<Platform::Sprite> sprite) {
    if (Platform::UIImage* segment = Image()) segment->SetSprite(std::move(sprite));
}

void ValueBar::SetIsFilled(bool filled) {
    if (Platform::UIImage* segment = Image()) segment->SetEnabled(filled);
}

// Being const, it cannot store the image it finds.
bool ValueBar::IsFilled() const {
    const auto* segment = image != nullptr ? image : GetComponent<Platform::UIImage>();
    return segment != nullptr && segment->Enabled();
}

}  // namespace Stackrise
