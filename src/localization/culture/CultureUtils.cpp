// Device culture queries.
#include "localization/culture/CultureUtils.h"

#include "localization/culture/CountryCodeUtils.h"
#include "localization/culture/LanguageCodeUtils.h"
#include "localization/culture/platform/DeviceLocale.h"
#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Culture {

// Reads the device's language and country as texts from DeviceLocale, parses each on its own and
// joins the codes into a culture. Nothing is cached here, so each GetDeviceCulture call asks
// DeviceLocale again.
NUVIK_STARTUP_PATH std::string CultureUtils::GetNativeLanguageString() {
    return Platform::DeviceLocale::GetDeviceLanguage();
}
NUVIK_STARTUP_PATH std::string CultureUtils::GetNativeCountryString() {
    return Platform::DeviceLocale::GetDeviceCountry();
}
NUVIK_STARTUP_PATH LanguageCode CultureUtils::GetLanguageCode() {
    return LanguageCodeUtils::FromString(GetNativeLanguageString());
}
NUVIK_STARTUP_PATH CountryCode CultureUtils::GetCountryCode() {
    return CountryCodeUtils::FromString(GetNativeCountryString());
}

NUVIK_STARTUP_PATH CultureDefinition CultureUtils::GetDeviceCulture(const CultureResolver* cultureResolver) {
    CultureDefinition device(GetLanguageCode(), GetCountryCode());
    // Without a resolver the parsed culture is returned as it is, so it can be und-XX or a culture
    // the program does not support.
    return cultureResolver ? cultureResolver->ResolveCulture(device) : device;
}

}  // namespace Nuvik::Localization::Culture
