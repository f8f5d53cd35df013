// Light2D: a 2D light — a global light that scales the whole scene's brightness, or a point light of a
// radius around its node (full intensity inside the inner radius, fading to nothing at the outer one).
// Lights only while enabled and active. Depends on Component.h, Math.h.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

enum class Light2DType { Global, Point };

// A global or point light.
class Light2D : public Behaviour {
public:
    [[nodiscard]] Light2DType LightType() const { return _type; }
    void SetLightType(Light2DType type) { _type = type; }
    [[nodiscard]] float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    [[nodiscard]] Platform::Color Color() const { return _color; }
    void SetColor(Platform::Color color) { _color = color; }
    // World units, for point lights.
    [[nodiscard]] float InnerRadius() const { return _innerRadius; }
    void SetInnerRadius(float radius) { _innerRadius = radius; }
    [[nodiscard]] float OuterRadius() const { return _outerRadius; }
    void SetOuterRadius(float radius) { _outerRadius = radius; }

private:
    Light2DType _type = Light2DType::Point;
    float _intensity = 1.0f;
    Platform::Color _color = Platform::Color::White();
    float _innerRadius = 0.0f;  // world units
    float _outerRadius = 1.0f;  // world units
};

}  // namespace Platform
