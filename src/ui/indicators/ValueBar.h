// ValueBar: one segment of a meter — a UI image on its own node that is lit while the meter's fill
// reaches its threshold, with an alpha the meter's blink wave drives and a sprite the skin supplies.
// Depends on platform/core (UIImage).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {
class Sprite;
class UIImage;
}  // namespace Platform

namespace Stackrise {

class ValueBar : public Platform::Behaviour {
public:
    Platform::UIImage* image = nullptr;                // the segment, on this node (taken at Init)
    float normalizedValue = 0.0f;                      // 0..1: lit while 1 - fill < normalizedValue
    Platform::Color color = Platform::Color::White();  // captured at Init; the blink changes its alpha

    // Takes the node's image, stores the threshold, captures the image's colour, shows it at full alpha.
    // normalizedSize (the segment's share of the range) is not needed to draw it.
    void Init(float normalizedSize, float normalizedValue);
    // Lit exactly when 1 - value < normalizedValue.
    void UpdateValue(float value);

    void SetAlpha(float alpha);
    [[nodiscard]] float Alpha() const { return color.a; }
    void SetSprite(std::shared_ptr<Platform::Sprite> sprite);
    void SetIsFilled(bool filled);
    [[nodiscard]] bool IsFilled() const;

private:
    [[nodiscard]] Platform::UIImage* Image();
};

}  // namespace Stackrise
