// SkinAssetsBundle: the assets of one skin's asset package, read whole when it is loaded — the colour
// set "_colors" (_colors.json), the board background material "BackgroundMat" (BackgroundMat.json:
// {"name":..., "shader":"Sprites/Default", "colors":{"_Color":[r,g,b,a]}, "floats":{"<param>":v}})
// and every picture "<name>.png" as the sprite <name> (transparent margins measured, pivot at the
// centre). Load reads and checks everything before it returns, so a package that cannot be read whole
// is refused as a whole and nothing of it reaches the scene. The pictures are decoded on up to
// kDecodeThreads threads (the call stays synchronous: it returns once every picture is decoded).
// Limits, beside the asset reader's own (bytes per entry, pixels per side): kMaxSprites pictures,
// kMaxPixelBytes of decoded pixels.
// Depends on SkinAssets, SkinColors and platform/core (AssetPackage, Material, Sprite).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/AssetPackage.h"
#include "skins/SkinAssets.h"

namespace Stackrise {

// One loaded skin package.
class SkinAssetsBundle : public SkinAssets {
public:
    static constexpr const char* kColorsAsset = "_colors";
    static constexpr const char* kBackgroundMaterialAsset = "BackgroundMat";
    static constexpr std::size_t kMaxSprites = 256;               // pictures per package
    static constexpr std::uint64_t kMaxPixelBytes = 256ull << 20;  // bytes of decoded pictures per package
    static constexpr std::size_t kDecodeThreads = 8;  // threads decoding a package's pictures at once

    // The package of a skin: the streaming data folder joined with the name in lower case. Throws
    // Platform::AssetPackageError naming the file (and the asset) when it is missing or cannot be
    // read whole. pixelsPerUnit: texture pixels per world unit of its sprites.
    [[nodiscard]] static std::shared_ptr<SkinAssetsBundle> Load(std::string_view skinName, float pixelsPerUnit);
    [[nodiscard]] static std::shared_ptr<SkinAssetsBundle> LoadFile(const std::filesystem::path& path,
                                                                    float pixelsPerUnit);

    [[nodiscard]] std::shared_ptr<const SkinColors> GetSkinColors() const override { return _colors; }
    [[nodiscard]] std::shared_ptr<Platform::Material> GetBackgroundMaterial() const override {
        return _material;
    }
    [[nodiscard]] std::shared_ptr<Platform::Sprite> GetSprite(std::string_view name) const override;
    [[nodiscard]] std::vector<std::shared_ptr<Platform::Sprite>> AllSprites() const override;
    void Unload() override;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] bool IsLoaded() const { return _package.has_value(); }
    [[nodiscard]] std::size_t SpriteCount() const { return _sprites.size(); }
    // Bytes of decoded pixels held (the memory of the loaded skin's pictures).
    [[nodiscard]] std::uint64_t PixelBytes() const { return _pixelBytes; }

    explicit SkinAssetsBundle(Platform::AssetPackage package);

private:
    void ReadColors();
    void ReadMaterial();
    void ReadSprites(float pixelsPerUnit);
    [[noreturn]] void Fail(std::string_view asset, const std::string& why) const;

    std::filesystem::path _path;
    std::optional<Platform::AssetPackage> _package;
    std::shared_ptr<const SkinColors> _colors;
    std::shared_ptr<Platform::Material> _material;
    std::map<std::string, std::shared_ptr<Platform::Sprite>, std::less<>> _sprites;
    std::uint64_t _pixelBytes = 0;
};

}  // namespace Stackrise
