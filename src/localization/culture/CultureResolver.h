// Resolution of a preferred culture (the device's) to one of the supported cultures.
#pragma once

#include <map>
#include <memory>

#include "localization/culture/CountryCodeResolver.h"
#include "localization/culture/CultureDefinition.h"
#include "localization/culture/LanguageCode.h"

namespace Nuvik::Localization::Culture {

// Language -> its country resolver, ordered by language code.
using CultureResolverMap = std::map<LanguageCode, std::shared_ptr<CountryCodeResolver>>;

// Maps supported languages to their countries and resolves a preferred culture against them.
class CultureResolver {
public:
    explicit CultureResolver(CultureResolverMap supportedCulturesMap);
    virtual ~CultureResolver() = default;

    [[nodiscard]] virtual const CultureResolverMap& SupportedCulturesMap() const {
        return _supportedCulturesMap;
    }
    virtual void SetSupportedCulturesMap(CultureResolverMap value) {
        _supportedCulturesMap = std::move(value);
    }
    virtual void AddSupportedCulture(LanguageCode languageCode, CountryCode countryCode);
    // A new language gets a resolver whose default and European fallback are the culture's country.
    virtual void AddSupportedCulture(const CultureDefinition& culture);
    // Drops the language once its last supported country is removed.
    virtual void RemoveSupportedCulture(const CultureDefinition& culture);
    // UnknownCulture for an unsupported language, else the language with its resolved country.
    [[nodiscard]] virtual CultureDefinition ResolveCulture(const CultureDefinition& preferredCulture) const;

    [[nodiscard]] bool IsExactCultureSupported(const CultureDefinition& culture) const;

protected:
    [[nodiscard]] CultureResolverMap& MutableMap() { return _supportedCulturesMap; }

private:
    CultureResolverMap _supportedCulturesMap;
};

// A resolver that answers an unsupported language with its default language instead of UnknownCulture.
class DefaultCountryCodeResolver final : public CultureResolver {
public:
    // A resolver of the language's own default countries (European variant only when supported).
    DefaultCountryCodeResolver(LanguageCode supportedLanguage, bool supportsEuropeanVariant);
    DefaultCountryCodeResolver(LanguageCode supportedLanguage, std::shared_ptr<CountryCodeResolver> countryCodeResolver);
    // The map must hold `defaultLanguage`.
    DefaultCountryCodeResolver(LanguageCode defaultLanguage, CultureResolverMap supportedCulturesMap);

    [[nodiscard]] LanguageCode DefaultLanguage() const { return _defaultLanguage; }
    void SetDefaultLanguage(LanguageCode value) { _defaultLanguage = value; }

    // The base resolution, else the default language with the preferred country resolved against it.
    [[nodiscard]] CultureDefinition ResolveCulture(const CultureDefinition& preferredCulture) const override;

private:
    LanguageCode _defaultLanguage;
};

}  // namespace Nuvik::Localization::Culture
