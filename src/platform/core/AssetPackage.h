// Asset packages: a zip file (libzip) of PNG sprites (decoded with libpng to RGBA8, transparent margins
// measured from alpha) and JSON assets (nlohmann::json). Skin packages live in the read-only streaming
// assets folder, one file per skin named after the skin in lower case without extension.
// Depends on libzip, libpng, nlohmann-json and DataFolder (for the default folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct zip;  // libzip's archive handle (zip_t)

namespace Platform {

// Counts of fully transparent columns (left, right) and rows (top, bottom) at each edge of an image, in
// pixels. A fully transparent image counts its whole width and height from every side.
struct SpriteMargins {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const SpriteMargins&) const = default;
};

// A decoded picture: width × height RGBA8 pixels (not premultiplied), top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    SpriteMargins margins;
};

// A named picture taken from a package.
struct PackageSprite {
    std::string name;
    Image image;
};

// A package that cannot be opened or an asset that cannot be found or decoded; the message names both.
class AssetPackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One opened package file. Assets are found by entry name, with or without its extension ("_colors"
// finds "_colors.json"). Move-only; use from one thread at a time.
class AssetPackage {
public:
    [[nodiscard]] static AssetPackage Open(const std::filesystem::path& path);
    // StreamingAssetsRoot() / the name in lower case. The name must be a plain file name.
    [[nodiscard]] static AssetPackage OpenFromStreaming(std::string_view packageName);

    // <executable folder>/../assets unless set; an empty path goes back to the default.
    [[nodiscard]] static std::filesystem::path StreamingAssetsRoot();
    static void SetStreamingAssetsRoot(const std::filesystem::path& root);

    AssetPackage(AssetPackage&& other) noexcept;
    AssetPackage& operator=(AssetPackage&& other) noexcept;
    ~AssetPackage();

    [[nodiscard]] bool IsLoaded() const { return _archive != nullptr; }
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] bool Contains(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> EntryNames() const;

    // Each throws AssetPackageError for a missing entry, unreadable data or (after Unload) any call.
    [[nodiscard]] std::vector<std::uint8_t> LoadBytes(std::string_view name) const;
    [[nodiscard]] Image LoadImage(std::string_view name) const;
    [[nodiscard]] PackageSprite LoadSprite(std::string_view name) const;
    [[nodiscard]] nlohmann::json LoadJson(std::string_view name) const;

    // Closes the file; every later load throws. Images already loaded stay valid (they are copies).
    void Unload();

    // PNG bytes to an image with its margins; throws AssetPackageError with libpng's text.
    [[nodiscard]] static Image DecodePng(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static SpriteMargins MeasureMargins(int width, int height,
                                                      std::span<const std::uint8_t> rgba);

    static constexpr std::uint64_t MaxEntryBytes = 64ull << 20;  // bytes an entry may inflate to
    static constexpr std::uint32_t MaxImageSide = 8192;          // pixels per image side

private:
    struct ZipCloser {
        void operator()(::zip* archive) const;
    };

    AssetPackage(std::filesystem::path path, ::zip* archive);
    // Index of the entry for `name`: the exact entry name, else an entry whose name without extension
    // matches, preferring `preferredExtension`. Throws when there is none.
    [[nodiscard]] std::uint64_t Find(std::string_view name, std::string_view preferredExtension) const;
    [[nodiscard]] std::vector<std::uint8_t> ReadEntry(std::uint64_t index, std::string_view name) const;
    [[nodiscard]] std::string Describe(std::string_view name) const;

    std::filesystem::path _path;
    std::unique_ptr<::zip, ZipCloser> _archive;
    std::map<std::string, std::uint64_t, std::less<>> _byName;
    std::multimap<std::string, std::uint64_t, std::less<>> _byStem;
};

}  // namespace Platform
