/*
 * Checks how locale texts split into language and country, and which source wins: an override,
 * then LC_ALL, LC_MESSAGES and LANG, and en-US when none is set. The environment and the override
 * outlast a test, so tests that read the current locale first set all three variables themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/core/DeviceLocale.h"
#include "platform/core/Log.h"

using Platform::DeviceLocale;
using Platform::LocaleTexts;

namespace {

// Null removes a variable, while "" sets it to empty; the tests need both, as the reader must
// treat them alike.
void SetLocaleEnv(const char* all, const char* messages, const char* lang) {
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    set("LC_ALL", all);
    set("LC_MESSAGES", messages);
    set("LANG", lang);
}

}  // namespace

TEST(DeviceLocale, ParsesLocaleTexts) {
    struct Case {
        const char* text;
        std::optional<LocaleTexts> expected;
    };
    // The language needs at least two letters, so "x_US" is refused. Script and other middle parts
    // are passed over: "sr_Latn_x_RS" gives sr and RS. A country may also be three digits, and it
    // stays empty when absent.
    const Case cases[] = {
        {"fr_BE.UTF-8", LocaleTexts{"fr", "BE"}},
        {"de_DE@euro", LocaleTexts{"de", "DE"}},
        {"fr-be", LocaleTexts{"fr", "BE"}},
        {"EN_us", LocaleTexts{"en", "US"}},
        {"zh_Hant_TW.UTF-8", LocaleTexts{"zh", "TW"}},
        {"es_419", LocaleTexts{"es", "419"}},
        {"fr", LocaleTexts{"fr", ""}},
        {"C", LocaleTexts{"en", "US"}},
        {"C.UTF-8", LocaleTexts{"en", "US"}},
        {"POSIX", LocaleTexts{"en", "US"}},
        {"", std::nullopt},
        {"1234", std::nullopt},
        {"x_US", std::nullopt},
        {"_fr", std::nullopt},
        {"fr_", LocaleTexts{"fr", ""}},
        {"fr__BE", LocaleTexts{"fr", "BE"}},
        {"sr_Latn_x_RS", LocaleTexts{"sr", "RS"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceLocale::Parse(c.text), c.expected) << c.text;
}

TEST(DeviceLocale, ReadsLcAllThenLcMessagesThenLang) {
    Platform::Log::SetEchoToStderr(false);
    DeviceLocale::ClearOverride();
    SetLocaleEnv("pt_BR.UTF-8", "de_DE", "fr_FR");
    EXPECT_EQ(DeviceLocale::Current(), (LocaleTexts{"pt", "BR"}));
    SetLocaleEnv("", "de_AT", "fr_FR");  // empty counts as unset
    EXPECT_EQ(DeviceLocale::Current(), (LocaleTexts{"de", "AT"}));
    SetLocaleEnv(nullptr, nullptr, "fr_BE.UTF-8");
    EXPECT_EQ(DeviceLocale::Language(), "fr");
    EXPECT_EQ(DeviceLocale::Country(), "BE");
    SetLocaleEnv(nullptr, nullptr, nullptr);
    EXPECT_EQ(DeviceLocale::Current(), (LocaleTexts{"en", "US"}));
    SetLocaleEnv("C", nullptr, "fr_FR");  // C wins over LANG, as for every POSIX program
    EXPECT_EQ(DeviceLocale::Current(), (LocaleTexts{"en", "US"}));
    // An unreadable LC_ALL does not fall through to LANG: the result is en-US with a warning, not
    // fr-FR.
    SetLocaleEnv("!!", nullptr, "fr_FR");
    EXPECT_EQ(DeviceLocale::Current(), (LocaleTexts{"en", "US"}));
    EXPECT_TRUE(
        Platform::Log::Contains(Platform::LogLevel::Warning, "LOCALE: cannot read LC_ALL='!!' -> en-US"));
}

TEST(DeviceLocale, OverrideWinsUntilCleared) {
    // The environment differs from the override in both parts, so each result shows which source
    // it came from.
    SetLocaleEnv(nullptr, nullptr, "de_DE.UTF-8");
    DeviceLocale::SetOverride("fr-BE");
    EXPECT_EQ(DeviceLocale::Current(), (LocaleTexts{"fr", "BE"}));
    EXPECT_THROW(DeviceLocale::SetOverride("not a culture"), std::invalid_argument);
    EXPECT_EQ(DeviceLocale::Language(), "fr");  // a bad override leaves the previous one
    DeviceLocale::ClearOverride();
    EXPECT_EQ(DeviceLocale::Current(), (LocaleTexts{"de", "DE"}));
}
