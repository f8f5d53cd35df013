// The device-culture provider seam.
#include "localization/culture/platform/DeviceLocale.h"

#include <mutex>

#include "localization/utils/StartupPath.h"

namespace Nuvik::Localization::Culture::Platform {

namespace {

// Keeps two replaceable text callbacks in one process-wide slot guarded by a mutex. SetProvider
// swaps both under one lock, and each getter goes through Ask, which picks its callback by member
// pointer.
struct Providers {
    std::mutex mutex;
    DeviceLocale::TextProvider language;
    DeviceLocale::TextProvider country;
};

NUVIK_STARTUP_PATH Providers& Current() {
    static Providers providers;
    return providers;
}

NUVIK_STARTUP_PATH std::string Ask(DeviceLocale::TextProvider Providers::*which) {
    DeviceLocale::TextProvider provider;
    {
        // The callback is copied under the lock and called after release, so a provider that
        // itself calls SetProvider does not deadlock on this non-recursive mutex.
        std::lock_guard lock(Current().mutex);
        provider = Current().*which;
    }
    return provider ? provider() : std::string();
}

}  // namespace

NUVIK_STARTUP_PATH void DeviceLocale::SetProvider(TextProvider language, TextProvider country) {
    std::lock_guard lock(Current().mutex);
    Current().language = std::move(language);
    Current().country = std::move(country);
}

NUVIK_STARTUP_PATH std::string DeviceLocale::GetDeviceLanguage() {
    return Ask(&Providers::language);
}
NUVIK_STARTUP_PATH std::string DeviceLocale::GetDeviceCountry() {
    return Ask(&Providers::country);
}

}  // namespace Nuvik::Localization::Culture::Platform
