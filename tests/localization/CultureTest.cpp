// Cultures: parsing of culture texts, names, code tables, resolution and the system-language mapping.
#include <gtest/gtest.h>

#include "localization/culture/CodeNameSearch.h"
#include "localization/culture/CountryCodeUtils.h"
#include "localization/culture/CultureDefinition.h"
#include "localization/culture/CultureResolver.h"
#include "localization/culture/CultureUtils.h"
#include "localization/culture/LanguageCodeUtils.h"
#include "localization/culture/SystemLanguageUtils.h"
#include "localization/culture/platform/DeviceLocale.h"
#include "localization/utils/EnumUtils.h"

using namespace Nuvik::Localization::Culture;
using Nuvik::Localization::Utils::EnumUtils;

// Samples spread over the enums are enough to catch an enumerator added or removed in between,
// since that shifts the values after it. The script variants take numbers of their own: zh 121,
// zh_HANS 122, zh_HANT 123, then zu 124.
TEST(CultureCodes, TellingValuesMatchTheFormat) {
    EXPECT_EQ(static_cast<int>(LanguageCode::en), 23);
    EXPECT_EQ(static_cast<int>(LanguageCode::zh), 121);
    EXPECT_EQ(static_cast<int>(LanguageCode::zh_HANS), 122);
    EXPECT_EQ(static_cast<int>(LanguageCode::zh_HANT), 123);
    EXPECT_EQ(static_cast<int>(LanguageCode::zu), 124);
    // "or" is a reserved word in C++, so the enumerator carries an underscore that its name must
    // not show.
    EXPECT_EQ(ToString(LanguageCode::or_), "or");
    const std::pair<CountryCode, int> countries[] = {
        {CountryCode::AR, 10}, {CountryCode::AT, 12},  {CountryCode::BR, 31},  {CountryCode::CA, 38},
        {CountryCode::CN, 48}, {CountryCode::DE, 58},  {CountryCode::ES, 69},  {CountryCode::FR, 76},
        {CountryCode::GB, 78}, {CountryCode::IT, 111}, {CountryCode::JP, 115}, {CountryCode::KR, 123},
        {CountryCode::PT, 185}, {CountryCode::RU, 192}, {CountryCode::TR, 226}, {CountryCode::US, 234}};
    for (const auto& [code, value] : countries) EXPECT_EQ(static_cast<int>(code), value) << ToString(code);
    // The count includes XX, the code for no known country, which leaves 250 real ones.
    EXPECT_EQ(CountryCodeNames().size(), 251u);
}

TEST(CultureDefinition, ParsesCultureTexts) {
    struct Row {
        const char* text;
        const char* name;
        const char* remainder;
    };
    // The less obvious rows: parts after the country are joined without their separators ("x-y"
    // leaves "xy"); an empty part still uses up the country's place, so in "en--US" the US is left
    // over; the script is matched in "zh-HANS-CN" but not after an upper-case ZH, where CN ends up
    // in the remainder; unknown codes become und and XX and leave no remainder.
    const Row rows[] = {
        {"en-US", "en-US", ""},          {"en_US", "en-US", ""},          {"EN-us", "en-US", ""},
        {"en.US", "en-US", ""},          {"enUS", "en-US", ""},           {"fr_FR", "fr-FR", ""},
        {"pt.BR", "pt-BR", ""},          {"de", "de-XX", ""},             {"zh-HANT-TW", "zh-HANT-TW", ""},
        {"zh-HANS-CN", "zh-HANS-CN", ""}, {"zh-CN", "zh-CN", ""},          {"ZH-HANS-CN", "zh-XX", "CN"},
        {"en-US-x-y", "en-US", "xy"},    {"en--US", "en-XX", "US"},       {"xx-YY", "und-XX", ""},
        {"enU", "und-XX", ""},           {"", "und-XX", ""},              {"\xC3\xA9\xC3\xA9US", "und-US", ""},
    };
    for (const Row& row : rows) {
        // Both are pure outputs and start without a value, so the parser has to set them for
        // unusable text too: "" gives und and XX.
        LanguageCode language;
        CountryCode country;
        const std::string remainder = CultureDefinition::FilterCultureOutOfString(row.text, language, country);
        EXPECT_EQ(CultureDefinition(language, country).Name(), row.name) << row.text;
        EXPECT_EQ(remainder, row.remainder) << row.text;
        // The constructor parses the same text by itself and must reach the same culture; it gives
        // no access to the remainder.
        EXPECT_EQ(CultureDefinition(row.text).Name(), row.name) << row.text;
    }
}

TEST(CultureDefinition, EqualityIsLanguageAndCountry) {
    EXPECT_EQ(CultureDefinition("en-US"), CultureDefinition("en.US"));
    EXPECT_FALSE(CultureDefinition("en-US") == CultureDefinition("en-GB"));
    EXPECT_EQ(CultureDefinition::UnknownCulture(), CultureDefinition(LanguageCode::und, CountryCode::XX));
    EXPECT_EQ(CultureDefinition::UnknownCulture().Name(), "und-XX");
    // Equal cultures must hash alike or they would be lost as keys of an unordered container. The
    // two texts differ in case and separator but name one culture.
    EXPECT_EQ(std::hash<CultureDefinition>{}(CultureDefinition("EN-us")),
              std::hash<CultureDefinition>{}(CultureDefinition("en_US")));
    // Absent cultures compare null-safely.
    std::optional<CultureDefinition> none, other;
    EXPECT_EQ(none, other);
    EXPECT_NE(none, std::optional<CultureDefinition>(CultureDefinition("en-US")));
}

// FromString ignores case and takes one whole code, not a culture text: "en-US" is no language and
// gives und. Failure is reported through the unknown values und and XX.
TEST(CodeUtils, ParseAndFacts) {
    EXPECT_EQ(LanguageCodeUtils::FromString("fr"), LanguageCode::fr);
    EXPECT_EQ(LanguageCodeUtils::FromString("ZH-hans"), LanguageCode::zh_HANS);
    EXPECT_EQ(LanguageCodeUtils::FromString("en-US"), LanguageCode::und);
    EXPECT_EQ(LanguageCodeUtils::FromString("23"), LanguageCode::und);  // names only, no numbers
    EXPECT_EQ(CountryCodeUtils::FromString("fr"), CountryCode::FR);
    EXPECT_EQ(CountryCodeUtils::FromString(""), CountryCode::XX);
    EXPECT_EQ(LanguageCodeEngineExtensions::ToISOString(LanguageCode::zh_HANS), "zh-HANS");
    EXPECT_EQ(LanguageCodeEngineExtensions::GetDefaultCountryCode(LanguageCode::es, false), CountryCode::AR);
    // This table's default for fr is CA, yet the set-up test further down starts fr from FR: there
    // the first culture added for the language decides, not this table.
    EXPECT_EQ(LanguageCodeEngineExtensions::GetDefaultCountryCode(LanguageCode::fr, false), CountryCode::CA);
    EXPECT_EQ(LanguageCodeEngineExtensions::GetDefaultCountryCode(LanguageCode::en, true), CountryCode::GB);
    EXPECT_EQ(LanguageCodeEngineExtensions::GetDefaultCountryCode(LanguageCode::zh_HANT, true), CountryCode::CN);
    // A language without an entry gives XX, so callers have to expect an unknown country here.
    EXPECT_EQ(LanguageCodeEngineExtensions::GetDefaultCountryCode(LanguageCode::nl, true), CountryCode::XX);
    EXPECT_TRUE(CountryCodeExtensions::IsEuropean(CountryCode::BE));
    // The rule is not geography: CH, NO and IS count as not European. CountryCodeResolver depends
    // on this when it chooses between its two fallbacks.
    for (CountryCode c : {CountryCode::CH, CountryCode::NO, CountryCode::IS, CountryCode::XX, CountryCode::US})
        EXPECT_FALSE(CountryCodeExtensions::IsEuropean(c)) << ToString(c);
}

TEST(CodeUtils, TwoLetterTablesAgreeWithTheSearch) {
    // Every pair of letters in either case, and the characters next to the letters, found in the table
    // as the search of the sorted names finds them.
    std::size_t disagreements = 0, found = 0;
    std::vector<char> characters;
    for (char c = '@'; c <= '{'; ++c) characters.push_back(c);  // '@' and '[' .. '`' and '{' border the letters
    // The range from '@' to '{' holds 60 characters, so the two loops try 3,600 pairs.
    for (const char a : characters)
        for (const char b : characters) {
            const std::string text{a, b};
            // A mismatch adds one to the count and the total is checked once at the end, which
            // avoids thousands of separate expectations.
            disagreements += FindLanguageName(text) != FindCodeName(LanguageCodeNames(), text);
            disagreements += FindCountryName(text) != FindCodeName(CountryCodeNames(), text);
            found += FindCountryName(text) != 0;
            // Culture texts of the usual form (two or three letters, a separator, two letters) give
            // what their parts give parsed alone ('_' would be a separator of its own).
            if (text.find('_') != std::string::npos) continue;
            // The added letter turns the same pairs into three-letter codes, so both language
            // lengths go through the parser.
            for (const std::string& language : {text, text + "l"}) {
                const CultureDefinition parsed(language + "-" + text);
                disagreements += parsed.LanguageCode() != LanguageCodeUtils::FromString(language) ||
                                 parsed.CountryCode() != CountryCodeUtils::FromString(text);
            }
        }
    EXPECT_EQ(disagreements, 0u);
    // Guards the check above: two lookups that found nothing at all would agree as well. 4 * 250 =
    // 1,000 of the pairs must be countries.
    EXPECT_EQ(found, 4u * 250u);  // every country but XX, in the four mixes of case
}

TEST(EnumUtils, TryParseResetsAndRejectsNonEnums) {
    CountryCode country = CountryCode::US;
    EXPECT_FALSE(EnumUtils::TryParse("nowhere", true, country));
    // A failed parse overwrites the output: the US set beforehand is gone, so a caller cannot keep
    // a default in the variable.
    EXPECT_EQ(country, CountryCode::XX);
    EXPECT_FALSE(EnumUtils::TryParse("us", false, country));
    EXPECT_TRUE(EnumUtils::TryParse("US", false, country));
    int notAnEnum = 0;
    try {
        // A type that is not an enum still compiles and is refused at run time by an exception,
        // whatever the text is.
        EnumUtils::TryParse("x", true, notAnEnum);
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "int is not a valid enum type");
    }
}

TEST(CountryCodeResolver, ListsBothCodesAndFallsBack) {
    CountryCodeResolver resolver(CountryCode::US);
    // The default and the European fallback are both listed, even when they are the same country,
    // so one country gives two entries.
    EXPECT_EQ(resolver.SupportedCountryCodes(), (std::vector{CountryCode::US, CountryCode::US}));
    // Removal takes out one entry, not all equal ones: [US, US] becomes [US].
    resolver.RemoveSupportedCountryCode(CountryCode::US);
    EXPECT_EQ(resolver.SupportedCountryCodes(), std::vector{CountryCode::US});
    // Adding a country already in the list changes nothing, so the size stays 1. The doubled entry
    // comes from the constructor alone.
    resolver.AddSupportedCountryCode(CountryCode::US);
    EXPECT_EQ(resolver.SupportedCountryCodes().size(), 1u);

    // The arguments are the default, the European fallback and the supported list. A supported
    // country resolves to itself; otherwise a European one gives the fallback FR, and the rest, XX
    // included, give the default CA.
    CountryCodeResolver fr(CountryCode::CA, CountryCode::FR, {CountryCode::CA, CountryCode::FR, CountryCode::BE});
    EXPECT_EQ(fr.ResolveCountryCode(CountryCode::BE), CountryCode::BE);
    EXPECT_EQ(fr.ResolveCountryCode(CountryCode::LU), CountryCode::FR);  // European
    EXPECT_EQ(fr.ResolveCountryCode(CountryCode::CH), CountryCode::CA);  // not European
    EXPECT_EQ(fr.ResolveCountryCode(CountryCode::XX), CountryCode::CA);
}

TEST(CultureResolver, RemoveKeepsALanguageWhileACountryIsLeft) {
    DefaultCountryCodeResolver resolver(LanguageCode::en, false);  // en: [US, US]
    resolver.RemoveSupportedCulture(CultureDefinition("en-US"));
    EXPECT_TRUE(resolver.IsExactCultureSupported(CultureDefinition("en-US")));
    // The second removal takes the last US, and with it the language's own entry in the map.
    resolver.RemoveSupportedCulture(CultureDefinition("en-US"));
    EXPECT_FALSE(resolver.SupportedCulturesMap().contains(LanguageCode::en));
    resolver.RemoveSupportedCulture(CultureDefinition("de-DE"));  // not mapped: nothing happens
    // en was the default language and is now gone, so there is nothing left to fall back to and
    // the result is the unknown culture.
    EXPECT_EQ(resolver.ResolveCulture(CultureDefinition("ja-JP")), CultureDefinition::UnknownCulture());
}

// The game's set-up: en as default language, then the shipped cultures in file order.
TEST(DefaultCountryCodeResolver, ResolvesTheDeviceCultureAsTheGameDoes) {
    // The constructor already maps en as [US, US], so adding en-US changes nothing and en-GB is
    // appended. fr is new: fr-FR becomes both its default and its European fallback, then CA is
    // appended. The order of the list therefore matters, as a new language's first culture sets
    // both codes.
    DefaultCountryCodeResolver resolver(LanguageCode::en, false);
    for (const char* culture : {"en-US", "en-GB", "fr-FR", "fr-CA"}) resolver.AddSupportedCulture(CultureDefinition(culture));
    const auto& en = *resolver.SupportedCulturesMap().at(LanguageCode::en);
    EXPECT_EQ(en.SupportedCountryCodes(), (std::vector{CountryCode::US, CountryCode::US, CountryCode::GB}));
    EXPECT_EQ(en.EuropeanFallbackCountryCode(), CountryCode::US);
    const auto& fr = *resolver.SupportedCulturesMap().at(LanguageCode::fr);
    EXPECT_EQ(fr.SupportedCountryCodes(), (std::vector{CountryCode::FR, CountryCode::FR, CountryCode::CA}));

    // fr-BE takes the European fallback and fr-CH the default, both FR here. en-IE goes to US, not
    // GB, because the European fallback of en stayed US. Languages that are not mapped end at
    // en-US.
    const std::pair<const char*, const char*> rows[] = {
        {"fr-BE", "fr-FR"}, {"fr-CH", "fr-FR"}, {"fr-CA", "fr-CA"}, {"en-IE", "en-US"},
        {"en-GB", "en-GB"}, {"de-DE", "en-US"}, {"ja-JP", "en-US"}, {"und-XX", "en-US"}};
    for (const auto& [device, expected] : rows)
        EXPECT_EQ(resolver.ResolveCulture(CultureDefinition(device)).Name(), expected) << device;
}

TEST(CultureUtils, DeviceCultureComesFromTheProvider) {
    using Platform::DeviceLocale;
    DeviceLocale::SetProvider([] { return std::string("fr"); }, [] { return std::string("BE"); });
    // Without a resolver the device's culture comes back as it is; with one, as below, fr-BE is
    // brought to the supported fr-FR.
    EXPECT_EQ(CultureUtils::GetDeviceCulture(nullptr).Name(), "fr-BE");
    DefaultCountryCodeResolver resolver(LanguageCode::en, false);
    resolver.AddSupportedCulture(CultureDefinition("fr-FR"));
    EXPECT_EQ(CultureUtils::GetDeviceCulture(&resolver).Name(), "fr-FR");
    // The provider is static, so it is taken out again to keep the fake device from later tests.
    // Without one the culture is unknown.
    DeviceLocale::SetProvider(nullptr, nullptr);
    EXPECT_EQ(CultureUtils::GetDeviceCulture(nullptr).Name(), "und-XX");
}

TEST(SystemLanguageUtils, LaterRowsWinInTheCodeDirection) {
    // English and Unknown both map to en, and in the code direction Unknown wins. English
    // therefore does not survive a round trip: English gives en, and en gives Unknown.
    EXPECT_EQ(SystemLanguageUtils::FromLanguageCode(LanguageCode::en), SystemLanguage::Unknown);
    EXPECT_EQ(SystemLanguageUtils::FromSystemLanguage(SystemLanguage::Unknown), LanguageCode::en);
    EXPECT_EQ(SystemLanguageUtils::FromSystemLanguage(SystemLanguage::English), LanguageCode::en);
    // Norwegian covers both nn and nb but yields nb, so nn changes to nb on the way back.
    EXPECT_EQ(SystemLanguageUtils::FromLanguageCode(LanguageCode::nn), SystemLanguage::Norwegian);
    EXPECT_EQ(SystemLanguageUtils::FromSystemLanguage(SystemLanguage::Norwegian), LanguageCode::nb);
    EXPECT_EQ(SystemLanguageUtils::FromLanguageCode(LanguageCode::hr), SystemLanguage::SerboCroatian);
    // A code that no system language maps to gives Unknown too, so that result does not tell en
    // from an unmapped language.
    EXPECT_EQ(SystemLanguageUtils::FromLanguageCode(LanguageCode::zu), SystemLanguage::Unknown);
    EXPECT_EQ(ToString(SystemLanguage::Hungarian), "Hungarian");
}
