// SkinPackageWriter: skin packages written by tests and benchmarks — a zip (libzip) in the layout the
// game reads, with _colors.json, BackgroundMat.json and one PNG (libpng) per sprite, each picture an
// opaque gradient inside a transparent margin. The sprite table is content/skins/sprites.json of the
// source tree when it is there (every name a package must hold, with its size at the 1080 × 1920
// reference canvas), otherwise the same names at the fixture sizes below. Errors throw
// std::runtime_error. Depends on libzip, libpng and nlohmann-json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace TestSupport {

using Bytes = std::vector<std::uint8_t>;

struct SpriteSpec {
    std::string name;
    int width = 0;   // pixels
    int height = 0;  // pixels
};

// How the pictures are painted: a gradient changing at every pixel (the slowest to decode), or flat
// colours in bands with soft edges, as vector art renders.
enum class PictureStyle { Gradient, Flat };

// What one package holds.
struct SkinPackageContent {
    std::string colorsJson;    // the "_colors" entry; empty: none
    std::string materialJson;  // the "BackgroundMat" entry; empty: none
    std::vector<SpriteSpec> sprites;
    int margin = 3;                       // transparent pixels on each side of every picture
    PictureStyle style = PictureStyle::Gradient;
    std::map<std::string, Bytes> extra;  // more entries by file name, written as they are (replacing)
};

// The sprite table (see above); sourceDir is the project's source tree.
[[nodiscard]] std::vector<SpriteSpec> SpriteTable(const std::filesystem::path& sourceDir);
// A complete package: every sprite of the table (each side divided by divisor, at least 8 pixels: tests
// that only need the names write small pictures quickly), colours whose camera background is (shade,
// shade, shade, 1) so that packages can be told apart, and a material "BackgroundMat" with that _Color.
[[nodiscard]] SkinPackageContent FullSkin(const std::filesystem::path& sourceDir, float shade,
                                          PictureStyle style = PictureStyle::Gradient, int divisor = 1);
// The JSON texts of a colour set and a material with everything in it.
[[nodiscard]] std::string ColorsJson(float shade);
[[nodiscard]] std::string MaterialJson(float shade);

// A width × height picture: transparent but for an opaque gradient inside margins (left, top, right,
// bottom), as PNG bytes.
[[nodiscard]] Bytes PngPicture(int width, int height, int left, int top, int right, int bottom,
                               PictureStyle style = PictureStyle::Gradient);
// Writes the package to file (a zip; an existing file is replaced).
void WriteSkinPackage(const std::filesystem::path& file, const SkinPackageContent& content);
// Writes raw entries as a zip.
void WriteZip(const std::filesystem::path& file, const std::map<std::string, Bytes>& entries);

}  // namespace TestSupport
