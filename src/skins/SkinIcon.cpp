// SkinIcon: reading skin icons.
#include "skins/SkinIcon.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/AssetPackage.h"
#include "platform/core/Log.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/Texture.h"

namespace Stackrise {
namespace {

// Loads menu icons so that a bad file costs a picture but not the list entry. ReadFile checks the
// size before it reads and throws on failure; Load decodes the bytes, and turns an exception from
// either step into a warning and a transparent sprite. LoadAll calls Load for one name after
// another.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error(error.message());
    if (size > SkinIcon::kMaxFileBytes)
        throw std::runtime_error(std::to_string(size) + " bytes is more than the limit of " +
                                 std::to_string(SkinIcon::kMaxFileBytes));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened leaves failbit without eofbit and is refused here, instead
    // of passing on as an empty picture.
    if (!in.good() && !in.eof()) throw std::runtime_error("read error");
    return bytes;
}

}  // namespace

std::shared_ptr<Platform::Sprite> SkinIcon::Load(const std::filesystem::path& folder, const std::string& name) {
    std::string file = name;
    // Only the file name is lowered; the sprite keeps the name as given. The unsigned char
    // parameter matters because tolower is undefined for negative values.
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto path = folder / (file + ".png");
    try {
        Platform::Image image = Platform::AssetPackage::DecodePng(ReadFile(path));
        return Platform::Sprite::FromPackage({name, std::move(image)});
    } catch (const std::exception& error) {
        Platform::Log::Warning("SKINS: icon '" + path.string() + "' cannot be read (" + error.what() +
                               ") -> a blank icon");
    }
    auto blank = Platform::Texture::Solid(name, 1, 1, Platform::Color::Clear());
    return Platform::Sprite::Create(std::move(blank), {0, 0, 1, 1}, {0.5f, 0.5f},
                                    Platform::Sprite::DefaultPixelsPerUnit, name);
}

std::vector<std::shared_ptr<Platform::Sprite>> SkinIcon::LoadAll(const std::filesystem::path& folder,
                                                                 const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<Platform::Sprite>> icons;
    // A failed icon still adds its blank sprite, so icons[i] belongs to names[i].
    for (const std::string& name : names) icons.push_back(Load(folder, name));
    return icons;
}

}  // namespace Stackrise
