// Mapping between platform system-language values (plain English language names) and language codes.
// Nothing in the game calls it; it serves hosts whose platform reports such values.
#pragma once

#include <cstdint>
#include <string_view>

#include "localization/culture/LanguageCode.h"

namespace Nuvik::Localization::Culture {

// The platform system languages the mapping knows.
enum class SystemLanguage : std::uint8_t {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified, ChineseTraditional,
    Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian,
    Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian,
    Vietnamese, Unknown
};

[[nodiscard]] std::string_view ToString(SystemLanguage language);

// Both directions of the system-language mapping, filled once.
class SystemLanguageUtils {
public:
    // en for a value without a mapping.
    [[nodiscard]] static LanguageCode FromSystemLanguage(SystemLanguage systemLanguage);
    // Unknown for a code without a mapping; en maps to Unknown and nn to Norwegian.
    [[nodiscard]] static SystemLanguage FromLanguageCode(LanguageCode languageCode);
};

}  // namespace Nuvik::Localization::Culture
