// The device's language and country texts as the culture model reads them. The library holds no
// platform code: the host installs a provider (the game's facade wires the engine's device locale);
// without one both texts are empty, which resolves to und and XX.
#pragma once

#include <functional>
#include <string>

namespace Nuvik::Localization::Culture::Platform {

// The seam through which the device culture is queried.
class DeviceLocale {
public:
    using TextProvider = std::function<std::string()>;

    // Asked on every query, nothing cached. Either may be empty (no provider).
    static void SetProvider(TextProvider language, TextProvider country);
    // A language text such as "fr" or "zh-Hans".
    [[nodiscard]] static std::string GetDeviceLanguage();
    // A country text such as "FR".
    [[nodiscard]] static std::string GetDeviceCountry();
};

}  // namespace Nuvik::Localization::Culture::Platform
