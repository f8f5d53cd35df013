// SkinColors: reading a skin's colour set.
#include "skins/SkinColors.h"

#include <stdexcept>
#include <string>

namespace Stackrise {
namespace {

// Turns a skin's colour JSON into SkinColors and refuses whatever is not of the expected form.
// FromJson fetches each required member with Member and passes it to ColorOf or GradientOf, and
// the numbers in them all go through Unit, which holds them to 0..1. Each helper gets a text
// saying what it is reading, so the std::invalid_argument it throws can name the place.
float Unit(const nlohmann::json& value, const std::string& what) {
    if (!value.is_number()) throw std::invalid_argument(what + " is not a number");
    const float number = value.get<float>();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; 0 and
    // 1 themselves pass.
    if (!(number >= 0.0f && number <= 1.0f)) throw std::invalid_argument(what + " is outside 0..1");
    return number;
}

// The returned reference points into object, which must outlive it. A non-empty where has to end
// in a space, since the message follows directly.
const nlohmann::json& Member(const nlohmann::json& object, const char* name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end()) throw std::invalid_argument(where + "has no \"" + name + "\"");
    return *found;
}

// [r, g, b] or [r, g, b, a] (alpha 1 when absent and allowed).
Platform::Color ColorOf(const nlohmann::json& value, const std::string& what, bool needsAlpha) {
    // Without needsAlpha both lengths pass, so a gradient's colour key may carry a fourth number;
    // with it, [r,g,b] is refused.
    if (!value.is_array() || value.size() < 3 || value.size() > 4 || (needsAlpha && value.size() != 4))
        throw std::invalid_argument(what + " is not " + (needsAlpha ? "[r,g,b,a]" : "[r,g,b]"));
    Platform::Color color{Unit(value[0], what), Unit(value[1], what), Unit(value[2], what)};
    if (value.size() == 4) color.a = Unit(value[3], what);
    return color;
}

Platform::Gradient GradientOf(const nlohmann::json& value) {
    const std::string what = "\"mainGradient\"";
    if (!value.is_object()) throw std::invalid_argument(what + " is not an object");
    Platform::Gradient::Mode mode = Platform::Gradient::Mode::Blend;
    if (const auto found = value.find("mode"); found != value.end()) {
        // A mode that is not a string, such as 1, equals neither word and is refused like an
        // unknown one; a missing mode means Blend.
        if (*found == "Fixed")
            mode = Platform::Gradient::Mode::Fixed;
        else if (*found != "Blend")
            throw std::invalid_argument(what + " mode is neither \"Blend\" nor \"Fixed\"");
    }
    std::vector<Platform::GradientColorKey> colorKeys;
    std::vector<Platform::GradientAlphaKey> alphaKeys;
    const auto& colors = Member(value, "colorKeys", what + " ");
    const auto& alphas = Member(value, "alphaKeys", what + " ");
    if (!colors.is_array() || !alphas.is_array())
        throw std::invalid_argument(what + " keys are not arrays");
    // Keys reach the gradient in document order, whatever their times, and an empty array passes
    // as no keys.
    for (const auto& key : colors) {
        if (!key.is_object()) throw std::invalid_argument(what + " colour key is not an object");
        colorKeys.push_back({ColorOf(Member(key, "color", what + " colour key "), what + " colour", false),
                             Unit(Member(key, "time", what + " colour key "), what + " time")});
    }
    for (const auto& key : alphas) {
        if (!key.is_object()) throw std::invalid_argument(what + " alpha key is not an object");
        alphaKeys.push_back({Unit(Member(key, "alpha", what + " alpha key "), what + " alpha"),
                             Unit(Member(key, "time", what + " alpha key "), what + " time")});
    }
    return Platform::Gradient(std::move(colorKeys), std::move(alphaKeys), mode);
}

}  // namespace

SkinColors SkinColors::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("the colour set is not a JSON object");
    auto color = [&json](const char* name) {
        return ColorOf(Member(json, name, ""), std::string("\"") + name + "\"", true);
    };
    // When several members are at fault, the first in this order is the one the exception names.
    SkinColors colors;
    colors.cameraBackground = color("cameraBackground");
    colors.popupBackground = color("popupBackground");
    colors.normalText = color("normalText");
    colors.timeComboText = color("timeComboText");
    colors.mainGradient = GradientOf(Member(json, "mainGradient", ""));
    return colors;
}

}  // namespace Stackrise
