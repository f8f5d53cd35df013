// Zip package reading, PNG decoding and margin measurement; see AssetPackage.h.
#include "platform/core/AssetPackage.h"

#include <png.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/DataFolder.h"

namespace Platform {
namespace {

// Guards rootOverride, which is shared by the whole process. Readers get a copy made under the
// lock, not a reference.
std::mutex rootMutex;
std::filesystem::path rootOverride;

// Turns a bare libzip code into text, for when zip_open failed and there is no archive to ask. The
// message belongs to the error object, so it is copied before zip_error_fini releases it.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The part of an entry name before its last extension ("sprites/tile_1.png" -> "sprites/tile_1").
std::string_view Stem(std::string_view entry) {
    // Only a dot inside the last path part counts as an extension: "a.b/tile" and
    // "sprites/.hidden" come back whole, while "tile.tar.gz" loses just ".gz".
    const auto slash = entry.rfind('/');
    const auto dot = entry.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ||
        dot == (slash == std::string_view::npos ? 0 : slash + 1)) {
        return entry;
    }
    return entry.substr(0, dot);
}

// The explicit length 3 puts the NUL character in the forbidden set beside both slashes; a plain C
// string would end before it.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

// zip_discard closes the archive without writing anything back, which suits a package opened
// read-only.
void AssetPackage::ZipCloser::operator()(zip* archive) const {
    zip_discard(archive);
}

// Takes ownership of the archive and builds two indexes over its files: full name to entry number,
// and name without extension to entry number. The second is a multimap because "tile.png" and
// "tile.json" share the stem "tile". For a repeated full name, emplace keeps the first entry.
AssetPackage::AssetPackage(std::filesystem::path path, zip* archive)
    : _path(std::move(path)), _archive(archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (entry == nullptr) continue;
        const std::string_view name(entry);
        if (name.empty() || name.back() == '/') continue;  // folders
        const auto index = static_cast<std::uint64_t>(i);
        _byName.emplace(std::string(name), index);
        _byStem.emplace(std::string(Stem(name)), index);
    }
}

AssetPackage::AssetPackage(AssetPackage&& other) noexcept = default;
AssetPackage& AssetPackage::operator=(AssetPackage&& other) noexcept = default;
AssetPackage::~AssetPackage() = default;

AssetPackage AssetPackage::Open(const std::filesystem::path& path) {
    int code = 0;
    // ZIP_CHECKCONS asks libzip for extra consistency checks, so an inconsistent archive fails
    // here and not at a later load.
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        throw AssetPackageError("cannot open asset package '" + path.string() + "': " + ZipErrorText(code));
    }
    return AssetPackage(path, archive);
}

AssetPackage AssetPackage::OpenFromStreaming(std::string_view packageName) {
    // The name comes from content (a skin's name); it must stay a file inside the streaming folder.
    if (!IsPlainFileName(packageName)) {
        throw AssetPackageError("invalid asset package name '" + std::string(packageName) + "'");
    }
    std::string lower(packageName);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Open(StreamingAssetsRoot() / lower);
}

std::filesystem::path AssetPackage::StreamingAssetsRoot() {
    {
        std::lock_guard lock(rootMutex);
        if (!rootOverride.empty()) return rootOverride;
    }
    // With the executable in /opt/game/bin this gives /opt/game/assets; lexically_normal folds the
    // ".." without touching the disk.
    return (DataFolder::ExecutableDirectory() / ".." / "assets").lexically_normal();
}

void AssetPackage::SetStreamingAssetsRoot(const std::filesystem::path& root) {
    std::lock_guard lock(rootMutex);
    rootOverride = root;
}

// True for a full entry name or a stem, whatever the extension, so true does not mean that
// LoadImage can decode the entry.
bool AssetPackage::Contains(std::string_view name) const {
    return _archive != nullptr && (_byName.contains(name) || _byStem.contains(name));
}

std::vector<std::string> AssetPackage::EntryNames() const {
    std::vector<std::string> names;
    // The order is the map's sorted order, not the archive's. Folder entries were skipped by the
    // constructor.
    for (const auto& [name, index] : _byName) names.push_back(name);
    return names;
}

std::string AssetPackage::Describe(std::string_view name) const {
    return "asset '" + std::string(name) + "' in '" + _path.string() + "'";
}

std::uint64_t AssetPackage::Find(std::string_view name, std::string_view preferredExtension) const {
    if (_archive == nullptr)
        throw AssetPackageError("cannot load " + Describe(name) + ": the package is unloaded");
    // An exact name wins over the preferred extension: LoadImage("tile.json") reads the JSON bytes
    // and then fails in DecodePng.
    if (const auto exact = _byName.find(name); exact != _byName.end()) return exact->second;
    const auto [first, last] = _byStem.equal_range(name);
    if (first == last) throw AssetPackageError("no " + Describe(name));
    // With "_colors.png" and "_colors.json" in the package, LoadJson("_colors") picks the second.
    // The comparison is case-sensitive, and the empty extension from LoadBytes matches the first
    // candidate.
    for (auto it = first; it != last; ++it) {
        const char* entry = zip_get_name(_archive.get(), it->second, ZIP_FL_ENC_GUESS);
        if (entry != nullptr && std::string_view(entry).ends_with(preferredExtension)) return it->second;
    }
    // No candidate has the preferred extension, so the first one in archive order is used, because
    // equal multimap keys keep their insertion order. Whether its content fits is left to the
    // decoder.
    return first->second;
}

std::vector<std::uint8_t> AssetPackage::ReadEntry(std::uint64_t index, std::string_view name) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A successful stat may still lack some fields; the valid bits tell whether size was filled
    // in.
    if (zip_stat_index(_archive.get(), index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        throw AssetPackageError("cannot read " + Describe(name) + ": " + zip_strerror(_archive.get()));
    }
    // Checked before the buffer is allocated, so an oversized entry costs no memory. Exactly 64
    // MiB (67108864 bytes) is still accepted.
    if (stat.size > MaxEntryBytes) {
        throw AssetPackageError("cannot read " + Describe(name) + ": " + std::to_string(stat.size) +
                                " bytes is more than the limit of " + std::to_string(MaxEntryBytes));
    }
    zip_file_t* file = zip_fopen_index(_archive.get(), index, 0);
    if (file == nullptr)
        throw AssetPackageError("cannot read " + Describe(name) + ": " + zip_strerror(_archive.get()));
    std::vector<std::uint8_t> bytes(stat.size);
    const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
    // The error text belongs to the open file, so it is copied before zip_fclose.
    std::string error = read < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    // Fewer bytes than the stat promised is an error too. An empty entry reads 0 of 0 bytes and
    // yields an empty vector.
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        throw AssetPackageError("cannot read " + Describe(name) + ": " +
                                (error.empty() ? "truncated entry" : error));
    }
    return bytes;
}

std::vector<std::uint8_t> AssetPackage::LoadBytes(std::string_view name) const {
    return ReadEntry(Find(name, ""), name);
}

Image AssetPackage::LoadImage(std::string_view name) const {
    // Outside the try block because errors from Find and ReadEntry already name the asset;
    // DecodePng sees bare bytes, so its errors get the name added below.
    const auto bytes = ReadEntry(Find(name, ".png"), name);
    try {
        return DecodePng(bytes);
    } catch (const AssetPackageError& error) {
        throw AssetPackageError("cannot decode " + Describe(name) + ": " + error.what());
    }
}

PackageSprite AssetPackage::LoadSprite(std::string_view name) const {
    return {std::string(name), LoadImage(name)};
}

nlohmann::json AssetPackage::LoadJson(std::string_view name) const {
    const auto bytes = ReadEntry(Find(name, ".json"), name);
    try {
        return nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& error) {
        // Translated so that callers need to catch one exception type for lookup, read and parse
        // failures alike.
        throw AssetPackageError("cannot parse " + Describe(name) + ": " + error.what());
    }
}

// Find tests the null archive before the indexes, so later loads report an unloaded package and
// not a missing asset. _path is kept for that message.
void AssetPackage::Unload() {
    _archive.reset();
    _byName.clear();
    _byStem.clear();
}

Image AssetPackage::DecodePng(std::span<const std::uint8_t> bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // Reads just the header, so the dimensions can be checked before pixel memory is allocated.
    if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
        throw AssetPackageError(std::string("invalid PNG: ") + png.message);
    }
    if (png.width == 0 || png.height == 0 || png.width > MaxImageSide || png.height > MaxImageSide) {
        const std::string size = std::to_string(png.width) + "x" + std::to_string(png.height);
        // Between begin and finish the png_image holds libpng's read state, so leaving early must
        // free it. When begin or finish itself fails, libpng has already done so.
        png_image_free(&png);
        throw AssetPackageError("invalid PNG: size " + size + " outside 1.." + std::to_string(MaxImageSide));
    }
    // Must be set before PNG_IMAGE_SIZE, which depends on the format, and makes libpng convert
    // other colour types to four bytes per pixel. A 2x3 picture then needs 24 bytes.
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    // No background colour, tightly packed rows (stride 0) and no colour map, which is the layout
    // MeasureMargins indexes.
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        throw AssetPackageError(std::string("invalid PNG: ") + png.message);
    }
    image.margins = MeasureMargins(image.width, image.height, image.pixels);
    return image;
}

// Walks inward from each edge until a pixel with non-zero alpha turns up; rgba must hold width *
// height * 4 bytes. In a 4x4 image whose one visible pixel is at x 1, y 2, the result is top 2,
// bottom 1, left 1, right 2.
SpriteMargins AssetPackage::MeasureMargins(int width, int height, std::span<const std::uint8_t> rgba) {
    constexpr std::size_t Channels = 4;  // bytes per pixel
    const auto w = static_cast<std::size_t>(width);
    auto alpha = [&](int x, int y) {
        return rgba[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * Channels + 3];
    };
    auto rowClear = [&](int y) {
        for (int x = 0; x < width; ++x) {
            if (alpha(x, y) != 0) return false;
        }
        return true;
    };
    auto columnClear = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            if (alpha(x, y) != 0) return false;
        }
        return true;
    };
    SpriteMargins margins;
    while (margins.top < height && rowClear(margins.top)) ++margins.top;
    // The three loops below have no bounds check; they stop because this return leaves only images
    // with at least one visible pixel. The values follow the field order left, right, top, bottom.
    if (margins.top == height) return {width, width, height, height};
    while (rowClear(height - 1 - margins.bottom)) ++margins.bottom;
    // Rows outside this range are known to be clear, so the column scans skip them.
    const int firstRow = margins.top;
    const int endRow = height - margins.bottom;
    while (columnClear(margins.left, firstRow, endRow)) ++margins.left;
    while (columnClear(width - 1 - margins.right, firstRow, endRow)) ++margins.right;
    return margins;
}

}  // namespace Platform
