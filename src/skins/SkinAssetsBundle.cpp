// SkinAssetsBundle: reading and checking a skin package whole.
#include "skins/SkinAssetsBundle.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/render/Material.h"
#include "platform/core/render/Sprite.h"

namespace Stackrise {
namespace {

// Opens a skin package and turns it into colours, a material and sprites, in that order, before
// the caller gets the bundle. Each reading step throws on bad content, and since Load and LoadFile
// hold the sole pointer until the end, a failure discards the half-filled bundle. Pictures take
// the longest path: their bytes are read on the calling thread, checked against the limits,
// decoded in parallel and only then made into sprites. Unload empties the bundle again, after
// which the getters give null or nothing.
constexpr std::string_view kPictureExtension = ".png";

// Width × height from a PNG's header (0 when it has none), to decode the largest pictures first.
std::uint64_t PixelsOf(const std::vector<std::uint8_t>& png) {
    constexpr std::size_t kWidthAt = 16;  // bytes: signature (8), IHDR length and type (8)
    // Width is in bytes 16 to 19 and height in 20 to 23, so 24 bytes are needed before either is
    // read.
    if (png.size() < kWidthAt + 8) return 0;
    auto word = [&png](std::size_t at) {
        // PNG numbers are big-endian. Each byte is widened before its shift, so a high first byte
        // cannot run into a sign bit: 0, 0, 4, 0 gives 1024.
        return (std::uint64_t(png[at]) << 24) | (std::uint64_t(png[at + 1]) << 16) | (std::uint64_t(png[at + 2]) << 8) |
               std::uint64_t(png[at + 3]);
    };
    return word(kWidthAt) * word(kWidthAt + 4);
}

bool IsPicture(std::string_view entry) {
    // The strict comparison leaves out an entry called just ".png", whose sprite name would be
    // empty.
    return entry.size() > kPictureExtension.size() && entry.ends_with(kPictureExtension);
}

float Finite(const nlohmann::json& value, const std::string& what) {
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        throw std::invalid_argument(what + " is not a finite number");
    return value.get<float>();
}

}  // namespace

// _path is declared before _package and so is initialised first, while the package still holds its
// path; swapping the two members would read a moved-from package. The separate copy also keeps
// Path() and the messages of Fail working after Unload.
SkinAssetsBundle::SkinAssetsBundle(Platform::AssetPackage package)
    : _path(package.Path()), _package(std::move(package)) {}

std::shared_ptr<SkinAssetsBundle> SkinAssetsBundle::Load(std::string_view skinName, float pixelsPerUnit) {
    auto bundle = std::make_shared<SkinAssetsBundle>(Platform::AssetPackage::OpenFromStreaming(skinName));
    bundle->ReadColors();
    bundle->ReadMaterial();
    bundle->ReadSprites(pixelsPerUnit);
    return bundle;
}

std::shared_ptr<SkinAssetsBundle> SkinAssetsBundle::LoadFile(const std::filesystem::path& path, float pixelsPerUnit) {
    auto bundle = std::make_shared<SkinAssetsBundle>(Platform::AssetPackage::Open(path));
    bundle->ReadColors();
    bundle->ReadMaterial();
    bundle->ReadSprites(pixelsPerUnit);
    return bundle;
}

void SkinAssetsBundle::Fail(std::string_view asset, const std::string& why) const {
    throw Platform::AssetPackageError("cannot read asset '" + std::string(asset) + "' in '" + _path.string() +
                                      "': " + why);
}

void SkinAssetsBundle::ReadColors() {
    const nlohmann::json json = _package->LoadJson(kColorsAsset);  // throws naming the file and asset
    try {
        // FromJson knows the member at fault but not where the JSON came from; Fail adds the asset
        // and the file.
        _colors = std::make_shared<const SkinColors>(SkinColors::FromJson(json));
    } catch (const std::invalid_argument& error) {
        Fail(kColorsAsset, error.what());
    }
}

void SkinAssetsBundle::ReadMaterial() {
    const nlohmann::json json = _package->LoadJson(kBackgroundMaterialAsset);
    try {
        if (!json.is_object()) throw std::invalid_argument("not a JSON object");
        // A missing member takes the default, while one of the wrong type, such as "shader": 5,
        // makes value() throw a JSON exception, which the second handler below reports.
        const auto shader = json.value("shader", std::string(Platform::Material::DefaultShader));
        auto material = Platform::Material::Create(shader, json.value("name", kBackgroundMaterialAsset));
        if (const auto colors = json.find("colors"); colors != json.end()) {
            if (!colors->is_object()) throw std::invalid_argument("\"colors\" is not an object");
            for (const auto& [name, value] : colors->items()) {
                if (!value.is_array() || value.size() != 4)
                    throw std::invalid_argument("colour \"" + name + "\" is not [r,g,b,a]");
                material->SetColor(name, {Finite(value[0], name), Finite(value[1], name), Finite(value[2], name),
                                          Finite(value[3], name)});
            }
        }
        if (const auto floats = json.find("floats"); floats != json.end()) {
            if (!floats->is_object()) throw std::invalid_argument("\"floats\" is not an object");
            for (const auto& [name, value] : floats->items()) material->SetFloat(name, Finite(value, name));
        }
        // Stored last, so a colour or float that is refused leaves _material null instead of
        // partly filled.
        _material = std::move(material);
    } catch (const std::invalid_argument& error) {
        Fail(kBackgroundMaterialAsset, error.what());
    } catch (const nlohmann::json::exception& error) {
        Fail(kBackgroundMaterialAsset, error.what());
    }
}

void SkinAssetsBundle::ReadSprites(float pixelsPerUnit) {
    // One picture on its way through the steps: bytes are filled first, then decoding sets either
    // image or error.
    struct Picture {
        std::string entry;
        std::vector<std::uint8_t> bytes;
        Platform::Image image;
        std::exception_ptr error;
    };
    std::vector<Picture> pictures;
    for (const std::string& entry : _package->EntryNames())
        if (IsPicture(entry)) pictures.push_back({entry, {}, {}, nullptr});
    // Counted from the entry names alone, before any picture's bytes are read.
    if (pictures.size() > kMaxSprites)
        Fail("*.png", std::to_string(pictures.size()) + " pictures is more than the limit of " +
                          std::to_string(kMaxSprites));
    // The archive is read on this thread (one libzip handle); the pictures are decoded on several, the
    // largest first, and the call returns once all are done.
    for (Picture& picture : pictures) picture.bytes = _package->LoadBytes(picture.entry);
    // Starting with the largest keeps one big picture from being begun last while the other
    // threads stand idle. The stable sort leaves equal sizes in package order, so when several
    // pictures fail, the one reported below does not depend on thread timing.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const Picture& a, const Picture& b) { return PixelsOf(a.bytes) > PixelsOf(b.bytes); });
    // The headers say what decoding will allocate: refuse before the threads allocate it all at once.
    std::uint64_t claimedBytes = 0;
    for (const Picture& picture : pictures) claimedBytes += PixelsOf(picture.bytes) * 4;  // RGBA8
    if (claimedBytes > kMaxPixelBytes)
        Fail("*.png", "the pictures decode to more than the limit of " + std::to_string(kMaxPixelBytes) + " bytes");
    std::atomic<std::size_t> next{0};
    auto decode = [&pictures, &next] {
        // The atomic next++ gives each index to one thread, so no two threads touch the same
        // Picture and no lock is needed. With 3 pictures the threads draw 0, 1 and 2 between them,
        // and each stops at its first number from 3 up.
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
            try {
                pictures[i].image = Platform::AssetPackage::DecodePng(pictures[i].bytes);
            } catch (...) {
                // An exception that left a helper thread's function would end the program, so it
                // is kept with its picture and dealt with on the calling thread.
                pictures[i].error = std::current_exception();
            }
            pictures[i].bytes = {};
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. With 4
    // cores and 20 pictures this gives 4: three helpers and the calling thread. With no pictures
    // it gives 0, no helper starts and decode() returns at once.
    const std::size_t threads = std::min<std::size_t>(
        {kDecodeThreads, std::max(1u, std::thread::hardware_concurrency()), pictures.size()});
    {
        // The jthreads join when this block ends, so images and errors are complete before the
        // loop below reads them, and the helpers cannot outlive pictures and next, which they use
        // by reference.
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back(decode);
        decode();
    }
    for (Picture& picture : pictures) {
        if (picture.error) {
            // Rethrown to get at its message, which is then passed on with the entry and the file
            // added.
            try {
                std::rethrow_exception(picture.error);
            } catch (const std::exception& error) {
                throw Platform::AssetPackageError("cannot decode asset '" + picture.entry + "' in '" +
                                                  _path.string() + "': " + error.what());
            }
        }
        // Adds up the sizes actually decoded, where the earlier sum went by what the headers
        // claim.
        _pixelBytes += picture.image.pixels.size();
        if (_pixelBytes > kMaxPixelBytes)
            Fail(picture.entry, "the pictures decode to more than the limit of " + std::to_string(kMaxPixelBytes) +
                                    " bytes");
    }
    for (Picture& picture : pictures) {
        // Cuts the four characters of the extension: "tile_1.png" becomes the sprite "tile_1".
        std::string name = picture.entry.substr(0, picture.entry.size() - kPictureExtension.size());
        _sprites[name] = Platform::Sprite::FromPackage({name, std::move(picture.image)}, {0.5f, 0.5f}, pixelsPerUnit);
    }
}

std::vector<std::shared_ptr<Platform::Sprite>> SkinAssetsBundle::AllSprites() const {
    std::vector<std::shared_ptr<Platform::Sprite>> sprites;
    sprites.reserve(_sprites.size());
    for (const auto& [name, sprite] : _sprites) sprites.push_back(sprite);
    return sprites;
}

std::shared_ptr<Platform::Sprite> SkinAssetsBundle::GetSprite(std::string_view name) const {
    const auto found = _sprites.find(name);
    return found != _sprites.end() ? found->second : nullptr;
}

void SkinAssetsBundle::Unload() {
    if (_package) _package->Unload();
    // An empty _package is what makes IsLoaded() false and lets a second Unload pass over the
    // package. Sprites and materials that others still share live on until their last owner drops
    // them.
    _package.reset();
    _colors.reset();
    _material.reset();
    _sprites.clear();
    _pixelBytes = 0;
}

}  // namespace Stackrise
