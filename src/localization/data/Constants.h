// Fixed values of the loc file format and of the built-in resource.
#pragma once

#include <cstdint>
#include <string_view>

namespace Nuvik::Localization::Data {

class Constants {
public:
    static constexpr std::int16_t CURRENT_VERSION = 2;
    static constexpr std::string_view CURRENT_VERSION_TAG = "v2";
    // Name of the built-in resource the facade loads at start-up.
    static constexpr std::string_view LOC_FILE_NAME = "localization";
    static constexpr std::string_view LOC_FILE_EXTENTION = "bytes";
    // Where the built loc file lives in the game's project tree (not read at run time).
    static constexpr std::string_view LOC_FILE_PATH = "Assets/Resources/localization.bytes";
};

}  // namespace Nuvik::Localization::Data
