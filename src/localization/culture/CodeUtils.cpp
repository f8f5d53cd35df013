// Parsing and facts of language and country codes.
#include <algorithm>

#include "localization/culture/CodeNameSearch.h"
#include "localization/culture/CountryCodeUtils.h"
#include "localization/culture/LanguageCodeUtils.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Culture {

// Turns language and country texts into codes and answers fixed questions about those codes for
// the resolvers. Both FromString methods hand the text to a name search and cast the result
// straight to the enum, so the search must number the names as the enum does. The default
// countries and the European list are plain constant tables, so nothing here keeps state between
// calls.
NUVIK_STARTUP_PATH LanguageCode LanguageCodeUtils::FromString(std::string_view str) {
    if (str.find('-') == std::string_view::npos) return static_cast<LanguageCode>(FindLanguageName(str));
    // The names use underscores, so zh-HANS must become zh_HANS before the search. The view is
    // read-only, hence the copy; texts without a hyphen skip it.
    std::string text(str);
    std::replace(text.begin(), text.end(), '-', '_');
    return static_cast<LanguageCode>(FindLanguageName(text));
}

std::string LanguageCodeEngineExtensions::ToISOString(LanguageCode languageCode) {
    std::string text = ToString(languageCode);
    std::replace(text.begin(), text.end(), '_', '-');
    return text;
}

NUVIK_STARTUP_PATH CountryCode LanguageCodeEngineExtensions::GetDefaultCountryCode(LanguageCode languageCode,
                                                                                   bool isEuropean) {
    using L = LanguageCode;
    using C = CountryCode;
    switch (languageCode) {
        case L::de: return C::DE;
        case L::en: return isEuropean ? C::GB : C::US;
        case L::es: return isEuropean ? C::ES : C::AR;
        case L::fr: return isEuropean ? C::FR : C::CA;
        case L::it: return C::IT;
        case L::ja: return C::JP;
        case L::ko: return C::KR;
        case L::pt: return isEuropean ? C::PT : C::BR;
        case L::ru: return C::RU;
        case L::tr: return C::TR;
        // All three Chinese codes share one country and ignore isEuropean, so zh_HANT gives CN
        // too.
        case L::zh:
        case L::zh_HANS:
        case L::zh_HANT: return C::CN;
        // A language without a row gives XX even when isEuropean is true: nl gives XX, not NL.
        default: return C::XX;
    }
}

NUVIK_STARTUP_PATH CountryCode CountryCodeUtils::FromString(std::string_view str) {
    return static_cast<CountryCode>(FindCountryName(str));
}

bool CountryCodeExtensions::IsEuropean(CountryCode countryCode) {
    using C = CountryCode;
    static constexpr C European[] = {C::AT, C::BE, C::BG, C::CY, C::CZ, C::DE, C::DK, C::EE, C::ES, C::FI,
                                     C::FR, C::GB, C::GR, C::HR, C::HU, C::IE, C::IT, C::LT, C::LU, C::LV,
                                     C::MT, C::NL, C::PL, C::PT, C::RO, C::SE, C::SI, C::SK};
    return std::find(std::begin(European), std::end(European), countryCode) != std::end(European);
}

}  // namespace Nuvik::Localization::Culture
