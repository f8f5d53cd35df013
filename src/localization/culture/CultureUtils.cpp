// Device culture queries.
#include "localization/culture/CultureUtils.h"

#include "localization/culture/CountryCodeUtils.h"
#include "localization/culture/LanguageCodeUtils.h"
#include "localization/culture/platform/DeviceLocale.h"

namespace Nuvik::Localization::Culture {

std::string CultureUtils::GetNativeLanguageString() { return Platform::DeviceLocale::GetDeviceLanguage(); }
std::string CultureUtils::GetNativeCountryString() { return Platform::DeviceLocale::GetDeviceCountry(); }
LanguageCode CultureUtils::GetLanguageCode() { return LanguageCodeUtils::FromString(GetNativeLanguageString()); }
CountryCode CultureUtils::GetCountryCode() { return CountryCodeUtils::FromString(GetNativeCountryString()); }

CultureDefinition CultureUtils::GetDeviceCulture(const CultureResolver* cultureResolver) {
    CultureDefinition device(GetLanguageCode(), GetCountryCode());
    return cultureResolver ? cultureResolver->ResolveCulture(device) : device;
}

}  // namespace Nuvik::Localization::Culture
