// A culture: a language plus a country, named like en-US. Parsed from texts such as en-US, en_US,
// fr.FR or enUS; unknown parts become und and XX, so parsing never fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "localization/culture/CountryCode.h"
#include "localization/culture/LanguageCode.h"

namespace Nuvik::Localization::Culture {

// A language and a country; equal when both are equal.
class CultureDefinition {
public:
    CultureDefinition(Culture::LanguageCode languageCode, Culture::CountryCode countryCode);
    // Language and country parsed from `text`; the remainder of the text is dropped.
    explicit CultureDefinition(std::string_view text);

    [[nodiscard]] Culture::LanguageCode LanguageCode() const { return _languageCode; }
    [[nodiscard]] Culture::CountryCode CountryCode() const { return _countryCode; }
    // "<language ISO text>-<country>": en-US, zh-HANS-CN, und-XX. Computed once.
    [[nodiscard]] const std::string& Name() const;
    [[nodiscard]] std::string ToString() const { return Name(); }

    // The culture of no culture: und-XX.
    [[nodiscard]] static const CultureDefinition& UnknownCulture();
    [[nodiscard]] static std::string GetName(Culture::LanguageCode languageCode, Culture::CountryCode countryCode);
    // Splits a culture text into language and country (en-US-x-y -> en, US, remainder "xy").
    static std::string FilterCultureOutOfString(std::string_view str, Culture::LanguageCode& filteredLanguageCode,
                                                Culture::CountryCode& filteredCountryCode);

    friend bool operator==(const CultureDefinition& a, const CultureDefinition& b) {
        return a._languageCode == b._languageCode && a._countryCode == b._countryCode;
    }

private:
    Culture::LanguageCode _languageCode;
    Culture::CountryCode _countryCode;
    mutable std::string _name;
};

}  // namespace Nuvik::Localization::Culture

// Hashes a culture by its two codes, as equality does (no name is built).
template <>
struct std::hash<Nuvik::Localization::Culture::CultureDefinition> {
    std::size_t operator()(const Nuvik::Localization::Culture::CultureDefinition& culture) const noexcept {
        const std::uint64_t codes = (std::uint64_t{static_cast<std::uint16_t>(culture.LanguageCode())} << 16) |
                                    static_cast<std::uint16_t>(culture.CountryCode());
        return static_cast<std::size_t>((codes * 0x9E3779B97F4A7C15ULL) >> 16);
    }
};
