// Gradient: a colour over 0..1 made of colour keys (RGB) and alpha keys, blended between neighbouring
// keys or, in Fixed mode, taking each key's value up to its time. Outside the keys the nearest key holds.
// Without keys a gradient is opaque white. Depends on Math.h.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace Platform {

struct GradientColorKey {
    Color color;  // its alpha is ignored
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// A colour ramp.
class Gradient {
public:
    enum class Mode { Blend, Fixed };

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             Mode mode = Mode::Blend);
    // From one colour to another (alpha included) over 0..1.
    [[nodiscard]] static Gradient Between(Color start, Color end);

    [[nodiscard]] Color Evaluate(float time) const;

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    [[nodiscard]] const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    [[nodiscard]] const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }
    [[nodiscard]] Mode GetMode() const { return _mode; }
    void SetMode(Mode mode) { _mode = mode; }

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    Mode _mode = Mode::Blend;
};

}  // namespace Platform
