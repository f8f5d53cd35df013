// Culture naming and parsing of culture texts.
#include "localization/culture/CultureDefinition.h"

#include <vector>

#include "localization/culture/CountryCodeUtils.h"
#include "localization/culture/LanguageCodeUtils.h"
#include "localization/utils/StartupPath.h"
#include "localization/utils/Utf8.h"

namespace Nuvik::Localization::Culture {

NUVIK_STARTUP_PATH CultureDefinition::CultureDefinition(Culture::LanguageCode languageCode,
                                                        Culture::CountryCode countryCode)
    : _languageCode(languageCode), _countryCode(countryCode) {}

namespace {

// The usual culture text, a language of two or three ASCII letters, one separator and a country of two
// (en-US, fil_PH): parsed without splitting it into parts. False for any other text.
NUVIK_STARTUP_PATH bool ParseUsualForm(std::string_view text, LanguageCode& language, CountryCode& country) {
    const std::size_t separator = text.size() - 3;
    if ((text.size() != 5 && text.size() != 6) || (text[separator] != '-' && text[separator] != '_' && text[separator] != '.'))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i != separator && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    // Two-letter countries are never the second half of a zh_ language name, so "zh" needs no look ahead.
    language = LanguageCodeUtils::FromString(text.substr(0, separator));
    country = CountryCodeUtils::FromString(text.substr(separator + 1));
    return true;
}

}  // namespace

NUVIK_STARTUP_PATH CultureDefinition::CultureDefinition(std::string_view text)
    : _languageCode(Culture::LanguageCode::und), _countryCode(Culture::CountryCode::XX) {
    FilterCultureOutOfString(text, _languageCode, _countryCode);  // the usual form parsed first, at once
}

const std::string& CultureDefinition::Name() const {
    if (_name.empty()) _name = GetName(_languageCode, _countryCode);
    return _name;
}

NUVIK_STARTUP_PATH const CultureDefinition& CultureDefinition::UnknownCulture() {
    static const CultureDefinition unknown(Culture::LanguageCode::und, Culture::CountryCode::XX);
    return unknown;
}

std::string CultureDefinition::GetName(Culture::LanguageCode languageCode, Culture::CountryCode countryCode) {
    return LanguageCodeEngineExtensions::ToISOString(languageCode) + "-" + Culture::ToString(countryCode);
}

NUVIK_STARTUP_PATH std::string CultureDefinition::FilterCultureOutOfString(
    std::string_view str, Culture::LanguageCode& filteredLanguageCode,
    Culture::CountryCode& filteredCountryCode) {
    filteredLanguageCode = Culture::LanguageCode::und;
    filteredCountryCode = Culture::CountryCode::XX;
    if (str.empty() || ParseUsualForm(str, filteredLanguageCode, filteredCountryCode)) return {};

    std::string remainder;
    std::string languagePart;
    std::string countryPart;
    // Character counts are UTF-16 code units, so a four-character text may hold non-ASCII letters.
    if (Utils::Utf8::Utf16Length(str) == 4) {
        languagePart = Utils::Utf8::Utf16Prefix(str, 2);
        countryPart = std::string(str.substr(Utils::Utf8::Utf16Prefix(str, 2).size()));
    } else {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= str.size(); ++i) {
            if (i == str.size() || str[i] == '-' || str[i] == '.' || str[i] == '_') {
                parts.push_back(str.substr(start, i - start));
                start = i + 1;
            }
        }
        languagePart = std::string(parts[0]);
        if (parts.size() > 1) {
            std::size_t index = 1;
            if (parts[0] == "zh") {
                const std::string joined = std::string(parts[0]) + "_" + std::string(parts[1]);
                if (LanguageCodeUtils::FromString(joined) != Culture::LanguageCode::und) {
                    languagePart = joined;
                    index = 2;
                }
            }
            if (index < parts.size()) {
                countryPart = std::string(parts[index]);
                for (std::size_t i = index + 1; i < parts.size(); ++i) remainder += parts[i];
            }
        }
    }
    filteredLanguageCode = LanguageCodeUtils::FromString(languagePart);
    filteredCountryCode = CountryCodeUtils::FromString(countryPart);
    return remainder;
}

}  // namespace Nuvik::Localization::Culture
