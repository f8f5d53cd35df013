// The device-culture provider seam.
#include "localization/culture/platform/DeviceLocale.h"

#include <mutex>

namespace Nuvik::Localization::Culture::Platform {

namespace {

struct Providers {
    std::mutex mutex;
    DeviceLocale::TextProvider language;
    DeviceLocale::TextProvider country;
};

Providers& Current() {
    static Providers providers;
    return providers;
}

std::string Ask(DeviceLocale::TextProvider Providers::*which) {
    DeviceLocale::TextProvider provider;
    {
        std::lock_guard lock(Current().mutex);
        provider = Current().*which;
    }
    return provider ? provider() : std::string();
}

}  // namespace

void DeviceLocale::SetProvider(TextProvider language, TextProvider country) {
    std::lock_guard lock(Current().mutex);
    Current().language = std::move(language);
    Current().country = std::move(country);
}

std::string DeviceLocale::GetDeviceLanguage() { return Ask(&Providers::language); }
std::string DeviceLocale::GetDeviceCountry() { return Ask(&Providers::country); }

}  // namespace Nuvik::Localization::Culture::Platform
