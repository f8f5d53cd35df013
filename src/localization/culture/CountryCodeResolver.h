// The countries one language supports, and how a requested country falls back to one of them.
#pragma once

#include <vector>

#include "localization/culture/CountryCode.h"

namespace Nuvik::Localization::Culture {

// The supported countries of one language with its default and European fallback countries.
class CountryCodeResolver {
public:
    // (code) is (code, code).
    explicit CountryCodeResolver(Culture::CountryCode supportedCountryCode);
    // Supported list [code, europeanCode] (both entries even when equal); they are the default and the
    // European fallback.
    CountryCodeResolver(Culture::CountryCode supportedCountryCode, Culture::CountryCode supportedEuropeanCountryCode);
    CountryCodeResolver(Culture::CountryCode defaultCountryCode, Culture::CountryCode europeanFallbackCountryCode,
                        std::vector<Culture::CountryCode> supportedCountryCodes);
    virtual ~CountryCodeResolver() = default;

    [[nodiscard]] virtual Culture::CountryCode DefaultCountryCode() const { return _defaultCountryCode; }
    virtual void SetDefaultCountryCode(Culture::CountryCode value) { _defaultCountryCode = value; }
    [[nodiscard]] virtual Culture::CountryCode EuropeanFallbackCountryCode() const {
        return _europeanFallbackCountryCode;
    }
    virtual void SetEuropeanFallbackCountryCode(Culture::CountryCode value) { _europeanFallbackCountryCode = value; }
    // May hold a code twice.
    [[nodiscard]] virtual const std::vector<Culture::CountryCode>& SupportedCountryCodes() const {
        return _supportedCountryCodes;
    }
    virtual void SetSupportedCountryCodes(std::vector<Culture::CountryCode> value) {
        _supportedCountryCodes = std::move(value);
    }

    // Appends `code` unless already listed.
    virtual void AddSupportedCountryCode(Culture::CountryCode code);
    // Removes the first occurrence of `code`, if any.
    virtual void RemoveSupportedCountryCode(Culture::CountryCode code);
    // The requested country when supported, else the European fallback for a European country, else
    // the default.
    [[nodiscard]] virtual Culture::CountryCode ResolveCountryCode(Culture::CountryCode requestedCountryCode) const;

private:
    Culture::CountryCode _defaultCountryCode;
    Culture::CountryCode _europeanFallbackCountryCode;
    std::vector<Culture::CountryCode> _supportedCountryCodes;
};

}  // namespace Nuvik::Localization::Culture
