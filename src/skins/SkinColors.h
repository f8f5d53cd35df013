// SkinColors: the colour set of a skin — the camera's clear colour, the popup background and the two
// text materials' colours, and the main gradient of the reward and score-history bars. Read from a
// package's "_colors" JSON asset:
//   {"cameraBackground":[r,g,b,a], "popupBackground":[r,g,b,a], "normalText":[r,g,b,a],
//    "timeComboText":[r,g,b,a], "mainGradient":{"mode":"Blend"|"Fixed",
//    "colorKeys":[{"time":t,"color":[r,g,b]},...], "alphaKeys":[{"time":t,"alpha":a},...]}}
// with every value a float in 0..1. Depends on platform/core (Color, Gradient) and nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/core/render/Gradient.h"

namespace Stackrise {

// A skin's colours.
struct SkinColors {
    Platform::Color cameraBackground;
    Platform::Color popupBackground = Platform::Color::White();
    Platform::Color normalText = Platform::Color::White();
    Platform::Color timeComboText = Platform::Color::White();
    Platform::Gradient mainGradient;

    // Reads the JSON form above; throws std::invalid_argument naming the member that is missing or
    // not of its form.
    [[nodiscard]] static SkinColors FromJson(const nlohmann::json& json);
};

}  // namespace Stackrise
