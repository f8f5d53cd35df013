// The device's language and country as two short texts ("fr", "BE"), read from the POSIX locale
// variables LC_ALL, then LC_MESSAGES, then LANG (the first one set and not empty), or taken from an
// override (the --locale option). Standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// A parsed locale: language in lower case (2–3 letters), country in upper case (2 letters or a 3-digit
// region), or empty when the text names no country.
struct LocaleTexts {
    std::string language;
    std::string country;
    bool operator==(const LocaleTexts&) const = default;
};

// The device locale: the override if set, else the environment. "C", "POSIX" and an environment with no
// locale at all mean en-US; an unreadable value is logged and also gives en-US.
class DeviceLocale {
public:
    [[nodiscard]] static std::string Language();
    [[nodiscard]] static std::string Country();
    [[nodiscard]] static LocaleTexts Current();

    // Takes a culture text such as "fr-BE", "fr_BE" or "fr". Throws std::invalid_argument with the text
    // when it names no language.
    static void SetOverride(std::string_view culture);
    static void ClearOverride();

    // Parses "fr_BE.UTF-8", "de-DE@euro", "zh_Hant_TW", "es_419", "fr"; nullopt when no language is found.
    // "C" and "POSIX" give en-US.
    [[nodiscard]] static std::optional<LocaleTexts> Parse(std::string_view text);

    static constexpr const char* FallbackLanguage = "en";
    static constexpr const char* FallbackCountry = "US";
};

}  // namespace Platform
