// Text to country code, and which countries count as European for the fallback rules.
#pragma once

#include <string_view>

#include "localization/culture/CountryCode.h"

namespace Nuvik::Localization::Culture {

// Parses country texts.
class CountryCodeUtils {
public:
    // Case-insensitive member name; XX when nothing matches.
    [[nodiscard]] static CountryCode FromString(std::string_view str);
};

// Facts about a country.
class CountryCodeExtensions {
public:
    // True for the 28 countries of the European fallback list (CH, NO, IS and XX are not in it).
    [[nodiscard]] static bool IsEuropean(CountryCode countryCode);
};

}  // namespace Nuvik::Localization::Culture
