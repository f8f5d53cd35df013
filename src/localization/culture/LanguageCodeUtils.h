// Text to language code, and the per-language facts the resolvers use (text form, default countries).
#pragma once

#include <string>
#include <string_view>

#include "localization/culture/CountryCode.h"
#include "localization/culture/LanguageCode.h"

namespace Nuvik::Localization::Culture {

// Parses language texts.
class LanguageCodeUtils {
public:
    // "-" read as "_", case ignored: fr -> fr, ZH-hans -> zh_HANS, en-US -> und.
    [[nodiscard]] static LanguageCode FromString(std::string_view str);
};

// Formatting and default countries of a language.
class LanguageCodeEngineExtensions {
public:
    // The member name with "_" as "-": zh_HANS -> zh-HANS.
    [[nodiscard]] static std::string ToISOString(LanguageCode languageCode);
    // The country a language falls back to, inside or outside Europe (XX for languages without one).
    [[nodiscard]] static CountryCode GetDefaultCountryCode(LanguageCode languageCode, bool isEuropean);
};

}  // namespace Nuvik::Localization::Culture
