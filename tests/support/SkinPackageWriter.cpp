// Skin packages for tests and benchmarks; see SkinPackageWriter.h.
#include "support/SkinPackageWriter.h"

#include <png.h>
#include <zip.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace TestSupport {
namespace {

// Every name of the sprite table with a plausible reference size, for trees without sprites.json.
std::vector<SpriteSpec> FixtureTable() {
    // The list holds 42 entries, and the numbered names count from 1.
    std::vector<SpriteSpec> table;
    for (int i = 1; i <= 5; ++i) table.push_back({"tile_" + std::to_string(i), 124, 124});
    table.push_back({"bg_upper", 1080, 330});
    table.push_back({"bg_center", 1080, 1290});
    table.push_back({"bg_lower", 1080, 300});
    table.push_back({"danger_zone", 880, 120});
    for (const char* name : {"text_score", "text_time", "text_combo"}) table.push_back({name, 300, 118});
    table.push_back({"button_text", 480, 124});
    for (const char* name : {"button_no", "button_yes", "button_undo", "button_forward", "button_options",
                             "button_sound", "button_music"})
        table.push_back({name, 160, 160});
    for (const char* name : {"tab_options_off", "tab_options_on", "tab_score_off", "tab_score_on",
                             "tab_skins_off", "tab_skins_on"})
        table.push_back({name, 360, 140});
    table.push_back({"tab_bottom", 1080, 160});
    for (int i = 1; i <= 5; ++i) table.push_back({"meter_combo_" + std::to_string(i), 60, 40});
    for (int i = 1; i <= 10; ++i) table.push_back({"meter_time_" + std::to_string(i), 80, 24});
    return table;
}

// Accepts exactly two integers, so [124, 124] passes while [124.5, 124] or a single number throws
// with the sprite's name in the message.
SpriteSpec SpecOf(const std::string& name, const nlohmann::json& size) {
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
        throw std::runtime_error("sprites.json: the size of '" + name + "' is not [width, height]");
    return {name, size[0].get<int>(), size[1].get<int>()};
}

// Reads {"name": [w, h], ...}, {"sprites": {...}} or {"sprites": [{"name": n, "size": [w, h]}, ...]}.
std::vector<SpriteSpec> ReadTable(const nlohmann::json& json) {
    // contains is false for an array, so a bare top-level list of entries is read as well.
    const nlohmann::json& sprites = json.contains("sprites") ? json["sprites"] : json;
    std::vector<SpriteSpec> table;
    if (sprites.is_array()) {
        // at throws when an entry lacks its name or size, so an incomplete entry fails the whole
        // read.
        for (const auto& entry : sprites) table.push_back(SpecOf(entry.at("name").get<std::string>(), entry.at("size")));
    } else {
        for (const auto& [name, size] : sprites.items()) table.push_back(SpecOf(name, size));
    }
    return table;
}

}  // namespace

// Only a missing file falls back to the fixture sizes; one that exists but does not parse throws.
std::vector<SpriteSpec> SpriteTable(const std::filesystem::path& sourceDir) {
    const auto file = sourceDir / "content" / "skins" / "sprites.json";
    if (!std::filesystem::exists(file)) return FixtureTable();
    std::ifstream in(file);
    return ReadTable(nlohmann::json::parse(in));
}

// The shade goes into the red, green and blue of the camera background alone, so packages of
// different shades differ there while the other colours stay fixed. std::to_string writes six
// decimals, 0.5 becoming 0.500000.
std::string ColorsJson(float shade) {
    const std::string s = std::to_string(shade);
    return R"({"cameraBackground": [)" + s + ", " + s + ", " + s + R"(, 1],
  "popupBackground": [0.9, 0.8, 0.7, 0.5], "normalText": [0.1, 0.2, 0.3, 1], "timeComboText": [1, 0.5, 0, 1],
  "mainGradient": {"mode": "Blend", "colorKeys": [{"time": 0.0, "color": [1, 0, 0]}, {"time": 1.0, "color": [0, 0, 1]}],
                   "alphaKeys": [{"time": 0.0, "alpha": 1.0}]}})";
}

std::string MaterialJson(float shade) {
    const std::string s = std::to_string(shade);
    return R"({"name": "BackgroundMat", "shader": "Sprites/Default", "colors": {"_Color": [)" + s + ", " + s +
           ", " + s + R"(, 1]}, "floats": {"_Glow": 0.25}})";
}

// Builds the content in memory only; WriteSkinPackage draws the pictures and writes them. Sizes
// shrink by the divisor but not below 8: with 10, a 60 x 40 sprite would be 6 x 4 and becomes 8 x
// 8. A divisor of zero or less counts as 1.
SkinPackageContent FullSkin(const std::filesystem::path& sourceDir, float shade, PictureStyle style,
                            int divisor) {
    SkinPackageContent content;
    content.colorsJson = ColorsJson(shade);
    content.materialJson = MaterialJson(shade);
    content.sprites = SpriteTable(sourceDir);
    content.style = style;
    constexpr int kSmallest = 8;  // pixels per side
    for (SpriteSpec& sprite : content.sprites) {
        sprite.width = std::max(sprite.width / std::max(divisor, 1), kSmallest);
        sprite.height = std::max(sprite.height / std::max(divisor, 1), kSmallest);
    }
    return content;
}

// Draws an opaque picture inside a transparent border of the given widths and encodes it as PNG.
// Borders that meet or overlap leave no pixel to draw, so the whole picture stays transparent.
Bytes PngPicture(int width, int height, int left, int top, int right, int bottom, PictureStyle style) {
    // Zero bytes make each pixel transparent until the loop sets its alpha to 255.
    Bytes rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (int y = top; y < height - bottom; ++y) {
        for (int x = left; x < width - right; ++x) {
            auto* pixel = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
            if (style == PictureStyle::Gradient) {
                // Red and green grow with the position relative to the full size, borders
                // included: at width 100, x = 50 gives 127. Blue wraps round after 255.
                pixel[0] = static_cast<std::uint8_t>(x * 255 / std::max(width, 1));
                pixel[1] = static_cast<std::uint8_t>(y * 255 / std::max(height, 1));
                pixel[2] = static_cast<std::uint8_t>((x + y) & 0xff);
            } else {
                constexpr int kBand = 40;  // pixels per band of one colour
                // Half of y shifts the bands, so they run at a slant. At x = 85, y = 10 the sum is
                // 90, which is band 2 with edge 10: red 140, green 150.
                const int band = (x + y / 2) / kBand;
                const int edge = (x + y / 2) % kBand;  // a soft edge of two pixels between bands
                pixel[0] = static_cast<std::uint8_t>(60 + 40 * (band % 4) + (edge < 2 ? 20 : 0));
                pixel[1] = static_cast<std::uint8_t>(90 + 30 * (band % 3));
                pixel[2] = static_cast<std::uint8_t>(150);
            }
            pixel[3] = 255;
        }
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call has no buffer and only reports the size needed; the second encodes. A row
    // stride of 0 means tightly packed rows, as rgba is laid out.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr) == 0)
        throw std::runtime_error(std::string("PNG: ") + png.message);
    Bytes encoded(size);
    if (png_image_write_to_memory(&png, encoded.data(), &size, 0, rgba.data(), 0, nullptr) == 0)
        throw std::runtime_error(std::string("PNG: ") + png.message);
    // The second call sets size to the bytes really written, so the buffer is cut to that length.
    encoded.resize(size);
    return encoded;
}

void WriteZip(const std::filesystem::path& file, const std::map<std::string, Bytes>& entries) {
    std::filesystem::create_directories(file.parent_path());
    int error = 0;
    // Truncating discards the entries of an archive already at this path.
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("cannot create " + file.string());
    for (const auto& [name, bytes] : entries) {
        // The source refers to the bytes without copying them, and the 0 leaves their ownership
        // with the map. They must stay alive until zip_close has read them.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            // The message is copied first because its text belongs to the archive, which
            // zip_discard frees without writing anything.
            const std::string why = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + file.string() + ": " + why);
        }
    }
    // The archive is written only on closing, so a full disk, for example, shows up here and not
    // while entries are added.
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + file.string());
}

// Gathers the entries by name, then hands them to WriteZip in one go; the map must outlive that
// call. An empty colours or material text leaves its file out, which allows incomplete packages.
void WriteSkinPackage(const std::filesystem::path& file, const SkinPackageContent& content) {
    std::map<std::string, Bytes> entries;
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    if (!content.colorsJson.empty()) entries["_colors.json"] = text(content.colorsJson);
    if (!content.materialJson.empty()) entries["BackgroundMat.json"] = text(content.materialJson);
    const int m = content.margin;
    for (const SpriteSpec& sprite : content.sprites)
        entries[sprite.name + ".png"] = PngPicture(sprite.width, sprite.height, m, m, m, m, content.style);
    // Extras come last, so one named like a generated entry, such as _colors.json, replaces it.
    for (const auto& [name, bytes] : content.extra) entries[name] = bytes;
    WriteZip(file, entries);
}

}  // namespace TestSupport
