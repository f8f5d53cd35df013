// The device's culture, read through the device-locale seam and optionally resolved.
#pragma once

#include <string>

#include "localization/culture/CultureDefinition.h"
#include "localization/culture/CultureResolver.h"

namespace Nuvik::Localization::Culture {

// Device culture queries.
class CultureUtils {
public:
    [[nodiscard]] static std::string GetNativeLanguageString();
    [[nodiscard]] static std::string GetNativeCountryString();
    [[nodiscard]] static LanguageCode GetLanguageCode();
    [[nodiscard]] static CountryCode GetCountryCode();
    // The device culture, or `cultureResolver`'s resolution of it when a resolver is given.
    [[nodiscard]] static CultureDefinition GetDeviceCulture(const CultureResolver* cultureResolver);
};

}  // namespace Nuvik::Localization::Culture
