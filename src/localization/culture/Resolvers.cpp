// Country and culture resolvers.
#include <algorithm>
#include <stdexcept>

#include "localization/culture/CountryCodeUtils.h"
#include "localization/culture/CultureResolver.h"
#include "localization/culture/LanguageCodeUtils.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Culture {

// Resolves a wanted culture in two steps: CultureResolver finds the language in its map, then that
// language's CountryCodeResolver picks the country. An unsupported language ends as UnknownCulture
// in the base class, while DefaultCountryCodeResolver takes that answer as its cue to retry with
// the default language. Lookups go through the virtual accessors, so a subclass can supply other
// countries or another map. A null resolver in the map counts as an unsupported language.
CountryCodeResolver::CountryCodeResolver(Culture::CountryCode supportedCountryCode)
    : CountryCodeResolver(supportedCountryCode, supportedCountryCode) {}

NUVIK_STARTUP_PATH CountryCodeResolver::CountryCodeResolver(Culture::CountryCode supportedCountryCode,
                                                            Culture::CountryCode supportedEuropeanCountryCode)
    : _defaultCountryCode(supportedCountryCode),
      _europeanFallbackCountryCode(supportedEuropeanCountryCode),
      _supportedCountryCodes{supportedCountryCode, supportedEuropeanCountryCode} {}

CountryCodeResolver::CountryCodeResolver(Culture::CountryCode defaultCountryCode,
                                         Culture::CountryCode europeanFallbackCountryCode,
                                         std::vector<Culture::CountryCode> supportedCountryCodes)
    : _defaultCountryCode(defaultCountryCode),
      _europeanFallbackCountryCode(europeanFallbackCountryCode),
      _supportedCountryCodes(std::move(supportedCountryCodes)) {}

NUVIK_STARTUP_PATH void CountryCodeResolver::AddSupportedCountryCode(Culture::CountryCode code) {
    auto& codes = _supportedCountryCodes;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

void CountryCodeResolver::RemoveSupportedCountryCode(Culture::CountryCode code) {
    auto& codes = _supportedCountryCodes;
    const auto it = std::find(codes.begin(), codes.end(), code);
    if (it != codes.end()) codes.erase(it);
}

// An exact match is tried first, so a listed European country is kept rather than replaced by the
// fallback. With US and GB listed, US as default and GB as fallback, GB stays GB, FR becomes GB,
// and JP or XX becomes US.
NUVIK_STARTUP_PATH Culture::CountryCode CountryCodeResolver::ResolveCountryCode(
    Culture::CountryCode requested) const {
    const auto& codes = SupportedCountryCodes();
    if (std::find(codes.begin(), codes.end(), requested) != codes.end()) return requested;
    if (CountryCodeExtensions::IsEuropean(requested)) return EuropeanFallbackCountryCode();
    return DefaultCountryCode();
}

CultureResolver::CultureResolver(CultureResolverMap supportedCulturesMap)
    : _supportedCulturesMap(std::move(supportedCulturesMap)) {}

bool CultureResolver::IsExactCultureSupported(const CultureDefinition& culture) const {
    const auto& map = SupportedCulturesMap();
    const auto it = map.find(culture.LanguageCode());
    // A null resolver lists no countries, so its language is treated like a missing one.
    if (it == map.end() || !it->second) return false;
    const auto& codes = it->second->SupportedCountryCodes();
    return std::find(codes.begin(), codes.end(), culture.CountryCode()) != codes.end();
}

void CultureResolver::AddSupportedCulture(LanguageCode languageCode, CountryCode countryCode) {
    // Forwards to the other overload, so overriding that one covers both ways of adding a culture.
    AddSupportedCulture(CultureDefinition(languageCode, countryCode));
}

NUVIK_STARTUP_PATH void CultureResolver::AddSupportedCulture(const CultureDefinition& culture) {
    auto& map = MutableMap();
    const auto it = map.find(culture.LanguageCode());
    if (it != map.end() && it->second) {
        // Changes the shared resolver in place: its default and European fallback stay, and other
        // holders of the same pointer see the new country.
        it->second->AddSupportedCountryCode(culture.CountryCode());
    } else {
        // Also replaces a null entry, since operator[] assigns over an existing key.
        map[culture.LanguageCode()] =
            std::make_shared<CountryCodeResolver>(culture.CountryCode(), culture.CountryCode());
    }
}

void CultureResolver::RemoveSupportedCulture(const CultureDefinition& culture) {
    auto& map = MutableMap();
    const auto it = map.find(culture.LanguageCode());
    if (it == map.end()) return;
    // With a null resolver there is no country to remove, so the entry is erased at once.
    if (it->second) {
        it->second->RemoveSupportedCountryCode(culture.CountryCode());
        if (!it->second->SupportedCountryCodes().empty()) return;
    }
    map.erase(it);
}

NUVIK_STARTUP_PATH CultureDefinition
CultureResolver::ResolveCulture(const CultureDefinition& preferred) const {
    const auto& map = SupportedCulturesMap();
    const auto it = map.find(preferred.LanguageCode());
    if (it == map.end() || !it->second) return CultureDefinition::UnknownCulture();
    return CultureDefinition(preferred.LanguageCode(), it->second->ResolveCountryCode(preferred.CountryCode()));
}

// The default country comes from the non-European table entry, and the flag affects only the
// fallback. For en, true gives US with fallback GB, so a request for FR yields GB; false gives US
// for both, so FR yields US.
NUVIK_STARTUP_PATH DefaultCountryCodeResolver::DefaultCountryCodeResolver(LanguageCode supportedLanguage,
                                                                          bool supportsEuropeanVariant)
    : DefaultCountryCodeResolver(supportedLanguage, std::make_shared<CountryCodeResolver>(
                                                        LanguageCodeEngineExtensions::GetDefaultCountryCode(
                                                            supportedLanguage, false),
                                                        LanguageCodeEngineExtensions::GetDefaultCountryCode(
                                                            supportedLanguage, supportsEuropeanVariant))) {}

DefaultCountryCodeResolver::DefaultCountryCodeResolver(LanguageCode supportedLanguage,
                                                       std::shared_ptr<CountryCodeResolver> countryCodeResolver)
    : CultureResolver({{supportedLanguage, std::move(countryCodeResolver)}}), _defaultLanguage(supportedLanguage) {}

NUVIK_STARTUP_PATH DefaultCountryCodeResolver::DefaultCountryCodeResolver(
    LanguageCode defaultLanguage, CultureResolverMap supportedCulturesMap)
    : CultureResolver(std::move(supportedCulturesMap)), _defaultLanguage(defaultLanguage) {
    // The parameter was moved into the base, so the check must read the stored map. It tests only
    // for the key; a null resolver under it passes and is handled in ResolveCulture.
    if (!SupportedCulturesMap().contains(defaultLanguage))
        throw std::invalid_argument("The supported cultures must hold the default language " +
                                    ToString(defaultLanguage));
}

NUVIK_STARTUP_PATH CultureDefinition
DefaultCountryCodeResolver::ResolveCulture(const CultureDefinition& preferred) const {
    CultureDefinition resolved = CultureResolver::ResolveCulture(preferred);
    // The base reports an unsupported language as und-XX, so other results are final and the
    // default language is not consulted.
    if (!(resolved == CultureDefinition::UnknownCulture())) return resolved;
    const auto& map = SupportedCulturesMap();
    const auto it = map.find(_defaultLanguage);
    // The default language may have been removed since construction: nothing to fall back to.
    if (it == map.end() || !it->second) return resolved;
    // Only the language is replaced; the preferred country still steers the choice. With en as
    // default, supporting US and GB with GB as European fallback, an unsupported pl-PL becomes
    // en-GB and ja-JP becomes en-US.
    return CultureDefinition(_defaultLanguage, it->second->ResolveCountryCode(preferred.CountryCode()));
}

}  // namespace Nuvik::Localization::Culture
