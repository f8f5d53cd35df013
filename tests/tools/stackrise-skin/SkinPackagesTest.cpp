// The built skin packages: each holds exactly the sprites of sprites.json at their sizes and valid
// colour and material assets; its texts can be read on its plates; its blank tile stands apart from
// the colours; and the colour-blind skin's tiles stay apart in greyscale, by symbol as well as level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "SkinCheck.h"
#include "SpriteTable.h"
#include "platform/core/AssetPackage.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> Skins = {"Classic", "Neon", "Paper", "Contrast"};
constexpr int TileTypes = 5;          // tile_1 .. tile_5; tile_5 is the blank (white-line) tile
constexpr int IconPixels = 256;       // the menu icon's side
constexpr int MinMargin = 2;          // px of transparent margin around every sprite but the bands
constexpr double MinTextContrast = 4.5;  // WCAG 2.x AA for body text
// Mean per-pixel difference (0..1) between two tiles in greyscale, level and shape together. Tiles told
// apart by hue score low here (the other skins' closest pairs: 0.01 to 0.06); the colour-blind skin's
// closest pair scores 0.12.
constexpr double MinGreyDifference = 0.08;
// A symbol is where a face is this much lighter or darker than its own level (greyscale 0..1); the
// share of the face's middle where two tiles' symbols disagree must reach MinSymbolDifference (the
// colour-blind skin's closest pair, circle and star: 0.12), and each symbol must cover MinSymbolCover
// of it (the tiles without symbols of the other skins cover 0 to 0.13, mostly their highlights).
constexpr double SymbolStep = 0.2;
constexpr double MinSymbolDifference = 0.1;
constexpr double MinSymbolCover = 0.15;
// Mean per-pixel colour distance (0..1 per channel, Euclidean / sqrt 3) of the blank tile from each
// colour tile: the blank must not pass for a colour.
constexpr double MinBlankDistance = 0.15;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

fs::path PackagePath(const std::string& skin) {
    std::string lower = skin;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return fs::path(STACKRISE_BINARY_DIR) / "assets" / lower;
}

StackriseSkin::SpriteTable Table() {
    return StackriseSkin::SpriteTable::Load(fs::path(STACKRISE_SOURCE_DIR) / "content" / "skins" / "sprites.json");
}

Rgb ColourOf(const nlohmann::json& value) {
    return {value[0].get<double>(), value[1].get<double>(), value[2].get<double>()};
}

// The picture's pixels over a plain ground, as colours 0..1.
std::vector<Rgb> Over(const Platform::Image& image, Rgb ground) {
    std::vector<Rgb> pixels;
    for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const double a = image.pixels[i + 3] / 255.0;
        auto channel = [&](std::size_t c, double g) { return image.pixels[i + c] / 255.0 * a + g * (1 - a); };
        pixels.push_back({channel(0, ground.r), channel(1, ground.g), channel(2, ground.b)});
    }
    return pixels;
}

double Luma(Rgb c) {
    return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;  // greyscale of gamma-encoded values
}

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(Rgb c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ContrastRatio(Rgb a, Rgb b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean colour of the middle half (in each direction) of a plate, where its text goes.
Rgb PlateColour(const Platform::Image& image, Rgb ground) {
    const std::vector<Rgb> pixels = Over(image, ground);
    Rgb sum;
    int count = 0;
    for (int y = image.height / 4; y < image.height * 3 / 4; ++y) {
        for (int x = image.width / 4; x < image.width * 3 / 4; ++x) {
            const Rgb p = pixels[static_cast<std::size_t>(y * image.width + x)];
            sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b};
            ++count;
        }
    }
    return {sum.r / count, sum.g / count, sum.b / count};
}

std::vector<double> Greyscale(const Platform::Image& image, Rgb ground) {
    std::vector<double> grey;
    for (const Rgb p : Over(image, ground)) grey.push_back(Luma(p));
    return grey;
}

double MeanAbsoluteDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

// The symbol on a tile's face: within the middle two thirds of the picture, 1 where the greyscale is
// further than SymbolStep from the face's own level (the median there), else 0.
std::vector<double> Symbol(const std::vector<double>& grey, int width, int height) {
    std::vector<double> inner;
    for (int y = height / 6; y < height * 5 / 6; ++y) {
        for (int x = width / 6; x < width * 5 / 6; ++x) inner.push_back(grey[static_cast<std::size_t>(y * width + x)]);
    }
    std::vector<double> sorted = inner;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double face = sorted[sorted.size() / 2];
    for (double& v : inner) v = std::fabs(v - face) > SymbolStep ? 1.0 : 0.0;
    return inner;
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (const double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

class SkinPackage : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        package = std::make_unique<Platform::AssetPackage>(Platform::AssetPackage::Open(PackagePath(GetParam())));
        colors = package->LoadJson("_colors");
        ground = ColourOf(colors["cameraBackground"]);
    }
    Platform::Image Sprite(const std::string& name) const { return package->LoadImage(name); }

    std::unique_ptr<Platform::AssetPackage> package;
    nlohmann::json colors;
    Rgb ground;
};

}  // namespace

TEST(SkinFolders, EverySkinFolderIsTested) {
    std::set<std::string> folders;
    for (const auto& item : fs::directory_iterator(fs::path(STACKRISE_SOURCE_DIR) / "content" / "skins")) {
        if (item.is_directory()) folders.insert(item.path().filename().string());
    }
    EXPECT_EQ(folders, std::set<std::string>(Skins.begin(), Skins.end()));
}

TEST_P(SkinPackage, HoldsEverySpriteOfTheTableAtItsSizeAndValidAssets) {
    const StackriseSkin::SpriteTable table = Table();
    std::set<std::string> expected{"_colors.json", "BackgroundMat.json"};
    for (const auto& [name, size] : table.Sprites()) {
        expected.insert(name + ".png");
        const Platform::Image image = Sprite(name);
        EXPECT_EQ(image.width, size.width) << name;
        EXPECT_EQ(image.height, size.height) << name;
    }
    const std::vector<std::string> entries = package->EntryNames();
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), expected);
    EXPECT_EQ(StackriseSkin::CheckEntries(StackriseSkin::PackageEntries(PackagePath(GetParam())), table),
              StackriseSkin::Findings{});
    EXPECT_EQ(package->LoadJson("BackgroundMat")["name"], "BackgroundMat");
}

TEST_P(SkinPackage, TextsReadOnTheirPlates) {
    const Rgb text = ColourOf(colors["normalText"]);
    const Rgb timeCombo = ColourOf(colors["timeComboText"]);
    for (const std::string plate : {"text_score", "text_time", "text_combo", "button_text"}) {
        EXPECT_GE(ContrastRatio(text, PlateColour(Sprite(plate), ground)), MinTextContrast) << plate;
    }
    for (const std::string plate : {"text_time", "text_combo"}) {
        EXPECT_GE(ContrastRatio(timeCombo, PlateColour(Sprite(plate), ground)), MinTextContrast) << plate;
    }
}

TEST_P(SkinPackage, TheBlankTileStandsApartFromEveryColour) {
    const std::vector<Rgb> blank = Over(Sprite("tile_5"), ground);
    for (int t = 1; t < TileTypes; ++t) {
        const std::vector<Rgb> colour = Over(Sprite("tile_" + std::to_string(t)), ground);
        double sum = 0;
        for (std::size_t i = 0; i < blank.size(); ++i) {
            const double dr = blank[i].r - colour[i].r, dg = blank[i].g - colour[i].g, db = blank[i].b - colour[i].b;
            sum += std::sqrt((dr * dr + dg * dg + db * db) / 3.0);
        }
        EXPECT_GE(sum / static_cast<double>(blank.size()), MinBlankDistance) << "tile_" << t;
    }
}

TEST_P(SkinPackage, SpritesKeepATransparentMargin) {
    const StackriseSkin::SpriteTable table = Table();
    for (const auto& [name, size] : table.Sprites()) {
        if (name.starts_with("bg_") || name == "tab_bottom") continue;  // bands drawn edge to edge
        const Platform::SpriteMargins m = Sprite(name).margins;
        EXPECT_GE(std::min({m.left, m.right, m.top, m.bottom}), MinMargin)
            << name << ": " << m.left << " " << m.right << " " << m.top << " " << m.bottom;
    }
}

TEST_P(SkinPackage, HasItsMenuIcon) {
    // Named as the package is: the skin's name in lower case.
    const fs::path icon = fs::path(STACKRISE_BINARY_DIR) / "assets" / "icons" / (PackagePath(GetParam()).filename().string() + ".png");
    std::ifstream in(icon, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Platform::Image image = Platform::AssetPackage::DecodePng(bytes);
    EXPECT_EQ(image.width, IconPixels);
    EXPECT_EQ(image.height, IconPixels);
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinPackage, ::testing::ValuesIn(Skins),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ContrastSkin, TheFiveTilesStayApartInGreyscale) {
    const auto package = Platform::AssetPackage::Open(PackagePath("Contrast"));
    const Rgb ground = ColourOf(package.LoadJson("_colors")["cameraBackground"]);
    std::vector<std::vector<double>> grey, symbols;
    for (int t = 1; t <= TileTypes; ++t) {
        const Platform::Image tile = package.LoadImage("tile_" + std::to_string(t));
        grey.push_back(Greyscale(tile, ground));
        symbols.push_back(Symbol(grey.back(), tile.width, tile.height));
        EXPECT_GE(Mean(symbols.back()), MinSymbolCover) << "tile_" << t;
    }
    for (int a = 0; a < TileTypes; ++a) {
        for (int b = a + 1; b < TileTypes; ++b) {
            EXPECT_GE(MeanAbsoluteDifference(grey[a], grey[b]), MinGreyDifference) << "tile_" << a + 1 << " tile_" << b + 1;
            EXPECT_GE(MeanAbsoluteDifference(symbols[a], symbols[b]), MinSymbolDifference)
                << "tile_" << a + 1 << " tile_" << b + 1;
        }
    }
}
