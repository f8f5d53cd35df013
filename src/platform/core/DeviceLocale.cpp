// Locale variable parsing and the override; see DeviceLocale.h.
#include "platform/core/DeviceLocale.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "platform/core/Log.h"

namespace Platform {
namespace {

std::mutex overrideMutex;
std::optional<LocaleTexts> localeOverride;

bool AllOf(std::string_view text, int (*test)(int)) {
    for (const char c : text) {
        if (!test(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool IsLanguage(std::string_view part) {
    return part.size() >= 2 && part.size() <= 3 && AllOf(part, std::isalpha);
}

// A region is two letters (ISO 3166) or three digits (UN M.49, as in es_419).
bool IsCountry(std::string_view part) {
    return (part.size() == 2 && AllOf(part, std::isalpha)) || (part.size() == 3 && AllOf(part, std::isdigit));
}

LocaleTexts Fallback() {
    return {DeviceLocale::FallbackLanguage, DeviceLocale::FallbackCountry};
}

}  // namespace

std::optional<LocaleTexts> DeviceLocale::Parse(std::string_view text) {
    // Drop the codeset and modifier: fr_BE.UTF-8@euro -> fr_BE.
    text = text.substr(0, text.find_first_of(".@"));
    if (text == "C" || text == "POSIX") return Fallback();

    // The parts between '_' and '-' are taken one by one where they lie (this runs at start-up: nothing
    // is allocated for them).
    const auto nextPart = [&text]() {
        const auto cut = text.find_first_of("_-");
        const std::string_view part = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        return part;
    };
    if (text.empty()) return std::nullopt;
    const std::string_view language = nextPart();
    if (!IsLanguage(language)) return std::nullopt;

    LocaleTexts result;
    for (const char c : language) result.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A script subtag (zh_Hant_TW) sits between language and country; the country is the first region.
    while (!text.empty()) {
        const std::string_view part = nextPart();
        if (!IsCountry(part)) continue;
        for (const char c : part) result.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        break;
    }
    return result;
}

LocaleTexts DeviceLocale::Current() {
    {
        std::lock_guard lock(overrideMutex);
        if (localeOverride) return *localeOverride;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == '\0') continue;
        if (auto parsed = Parse(value)) return *parsed;
        Log::Warning(std::string("LOCALE: cannot read ") + name + "='" + value + "' -> en-US");
        return Fallback();
    }
    return Fallback();
}

std::string DeviceLocale::Language() {
    return Current().language;
}
std::string DeviceLocale::Country() {
    return Current().country;
}

void DeviceLocale::SetOverride(std::string_view culture) {
    auto parsed = Parse(culture);
    if (!parsed)
        throw std::invalid_argument("not a culture (expected e.g. fr-BE): '" + std::string(culture) + "'");
    std::lock_guard lock(overrideMutex);
    localeOverride = std::move(parsed);
}

void DeviceLocale::ClearOverride() {
    std::lock_guard lock(overrideMutex);
    localeOverride.reset();
}

}  // namespace Platform
