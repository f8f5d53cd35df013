// SkinIcon: the menu icon of a skin, read from a PNG file (the build renders each skin's icon.svg to
// <build>/assets/icons/<name in lower case>.png). The sprite is named after the skin, because the
// skin's name is its icon's name; an icon that cannot be read is logged ("SKINS: ... -> a blank icon")
// and stands in as a transparent sprite of that name, so the skin keeps its place and its name.
// Depends on platform/core (AssetPackage's PNG decoder, Sprite, Log).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Sprite;
}

namespace Stackrise {

// Skin icons.
class SkinIcon {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;  // bytes an icon file may hold

    // The icon of skin `name` from folder/<name in lower case>.png.
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> Load(const std::filesystem::path& folder,
                                                                const std::string& name);
    // The icons of the skins, in order.
    [[nodiscard]] static std::vector<std::shared_ptr<Platform::Sprite>> LoadAll(
        const std::filesystem::path& folder, const std::vector<std::string>& names);
};

}  // namespace Stackrise
