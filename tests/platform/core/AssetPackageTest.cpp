/*
 * Writes a real zip for each fixture test and checks that AssetPackage finds, decodes and reports
 * on its entries. Raw RGBA from Picture goes through EncodePng, then either straight into
 * DecodePng or into the zip through WriteZip, so the expected pixels and margins follow from the
 * rectangle that was drawn. The archive mixes good entries, malformed ones and a folder entry, and
 * the lookup and error tests depend on that mix. The streaming root is shared by the whole
 * process, so the test that sets it clears it again.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zip.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/AssetPackage.h"
#include "platform/core/TempFolder.h"

using Platform::AssetPackage;
using Platform::AssetPackageError;
using Platform::SpriteMargins;
using PlatformTests::TempFolder;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A width × height RGBA picture, transparent but for the opaque rectangle [x0, x1) × [y0, y1)
// (rows counted from the top).
Bytes Picture(int width, int height, int x0, int y0, int x1, int y1, std::uint8_t alpha = 255) {
    Bytes rgba(static_cast<std::size_t>(width * height * 4), 0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Rows are packed without padding: in a picture 4 pixels wide, pixel (1, 0) starts at
            // byte 4 and pixel (0, 1) at byte 16.
            auto* pixel = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            pixel[0] = 200, pixel[1] = 100, pixel[2] = 50, pixel[3] = alpha;
        }
    }
    return rgba;
}

Bytes EncodePng(int width, int height, const Bytes& rgba) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only computes the size needed. The row stride of 0 tells it that the
    // rows are tightly packed.
    EXPECT_NE(png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr), 0);
    Bytes encoded(size);
    EXPECT_NE(png_image_write_to_memory(&png, encoded.data(), &size, 0, rgba.data(), 0, nullptr), 0)
        << png.message;
    // The second call sets size to the bytes really written, so anything left over at the end is
    // cut off.
    encoded.resize(size);
    return encoded;
}

// Writes a zip holding the given entries with libzip's write API.
void WriteZip(const std::filesystem::path& path, const std::map<std::string, Bytes>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The last argument, 0, leaves the buffer with the caller, and libzip reads it no earlier
        // than zip_close. The entries must therefore stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_NE(source, nullptr);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0) << zip_strerror(archive);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

Bytes Text(const std::string& text) {
    return {text.begin(), text.end()};
}

class AssetPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // tile_1 exists as PNG and as JSON, so a lookup without extension has to choose by the
        // kind asked for. Both broken entries are readable from the zip and fail only when decoded
        // or parsed.
        WriteZip(_folder / "classic",
                 {{"_colors.json", Text(R"({"cameraBackground": [0.1, 0.2, 0.3, 1]})")},
                  {"BackgroundMat.json", Text(R"({"shader": "Sprites/Default"})")},
                  {"tile_1.png", EncodePng(4, 3, Picture(4, 3, 1, 0, 3, 2))},
                  {"tile_1.json", Text("{}")},
                  {"broken.png", Text("not a png at all")},
                  {"broken.json", Text("{\"open\": ")},
                  {"sprites/", {}},
                  {"sprites/meter_a_1.png", EncodePng(2, 2, Picture(2, 2, 0, 0, 2, 2))}});
    }
    TempFolder _folder;
};

}  // namespace

TEST(AssetPackageMargins, CountsFullyTransparentColumnsAndRowsOnEachSide) {
    struct Case {
        const char* what;
        int width, height, x0, y0, x1, y1;
        std::uint8_t alpha;
        // A picture with nothing visible gets its full size on both sides, so left and right add
        // up to twice the width.
        SpriteMargins expected;  // left, right, top, bottom
    };
    // In the first row the block spans columns 10 to 17 of 20 and rows 8 and 9 of 12: left 10,
    // right 20 - 18 = 2, top 8, bottom 12 - 10 = 2. An alpha of 1 is enough to end a margin.
    const Case cases[] = {
        {"opaque block inside", 20, 12, 10, 8, 18, 10, 255, {10, 2, 8, 2}},
        {"fully opaque", 5, 4, 0, 0, 5, 4, 255, {0, 0, 0, 0}},
        {"single pixel in a corner", 5, 4, 4, 3, 5, 4, 255, {4, 0, 3, 0}},
        {"faint alpha counts as visible", 5, 4, 2, 1, 3, 2, 1, {2, 2, 1, 2}},
        {"fully transparent", 6, 3, 0, 0, 0, 0, 255, {6, 6, 3, 3}},
    };
    for (const auto& c : cases) {
        const auto image = AssetPackage::DecodePng(
            EncodePng(c.width, c.height, Picture(c.width, c.height, c.x0, c.y0, c.x1, c.y1, c.alpha)));
        EXPECT_EQ(image.margins, c.expected) << c.what;
    }
}

TEST_F(AssetPackageTest, DecodesSpritesToRgba) {
    const auto package = AssetPackage::Open(_folder / "classic");
    const auto sprite = package.LoadSprite("tile_1");  // tile_1.json is there too: a sprite takes the PNG
    EXPECT_EQ(sprite.name, "tile_1");
    ASSERT_EQ(sprite.image.width, 4);
    ASSERT_EQ(sprite.image.height, 3);
    // Stops the test here if the buffer has another size, because the lines below index into it.
    ASSERT_EQ(sprite.image.pixels.size(), 4u * 3u * 4u);
    // The opaque part is [1, 3) × [0, 2) of 4 × 3, which leaves one column on each side, no row
    // above and one below.
    EXPECT_EQ(sprite.image.margins, (SpriteMargins{1, 1, 0, 1}));
    const Bytes opaque(sprite.image.pixels.begin() + 4, sprite.image.pixels.begin() + 8);  // pixel (1, 0)
    EXPECT_EQ(opaque, (Bytes{200, 100, 50, 255}));
    EXPECT_EQ(sprite.image.pixels[3], 0);  // pixel (0, 0) is transparent
}

TEST_F(AssetPackageTest, FindsAssetsWithOrWithoutExtension) {
    const auto package = AssetPackage::Open(_folder / "classic");
    // Comparing doubles exactly works because the JSON text and the literal 0.3 round to the same
    // value.
    EXPECT_EQ(package.LoadJson("_colors")["cameraBackground"][2], 0.3);
    EXPECT_EQ(package.LoadJson("BackgroundMat.json")["shader"], "Sprites/Default");
    EXPECT_EQ(package.LoadJson("tile_1"), nlohmann::json::object());  // a JSON load takes the .json
    EXPECT_EQ(package.LoadBytes("tile_1.json"), Text("{}"));
    EXPECT_EQ(package.LoadImage("sprites/meter_a_1").width, 2);
    EXPECT_TRUE(package.Contains("_colors"));
    EXPECT_FALSE(package.Contains("tile_2"));
    EXPECT_FALSE(package.Contains("sprites/"));  // folders are not assets
}

TEST_F(AssetPackageTest, ErrorsNameTheAssetAndThePackage) {
    auto package = AssetPackage::Open(_folder / "classic");
    const std::string where = "in '" + (_folder / "classic").string() + "'";
    // Turns the error into its text. A load that succeeds yields "no error", so the comparison
    // fails visibly, and an exception of another type escapes and fails the test.
    auto messageOf = [](auto load) -> std::string {
        try {
            load();
        } catch (const AssetPackageError& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(messageOf([&] { (void)package.LoadSprite("tile_9"); }), "no asset 'tile_9' " + where);
    // Searches for a part of the message, since text may follow "invalid PNG".
    EXPECT_NE(messageOf([&] {
                  (void)package.LoadSprite("broken");
              }).find("cannot decode asset 'broken' " + where + ": invalid PNG"),
              std::string::npos);
    EXPECT_NE(
        messageOf([&] { (void)package.LoadJson("broken"); }).find("cannot parse asset 'broken' " + where),
        std::string::npos);
    package.Unload();
    // The package still knows its path after unloading, as the next message shows.
    EXPECT_FALSE(package.IsLoaded());
    EXPECT_EQ(messageOf([&] { (void)package.LoadJson("_colors"); }),
              "cannot load asset '_colors' " + where + ": the package is unloaded");
}

TEST_F(AssetPackageTest, RefusesFilesThatAreNotPackages) {
    // A zip's end record takes at least 22 bytes, so 300 bytes are refused for their content and
    // not for being too short.
    _folder.Write("garbage", std::string(300, 'g'));
    EXPECT_THROW((void)AssetPackage::Open(_folder / "garbage"), AssetPackageError);
    try {
        (void)AssetPackage::Open(_folder / "missing");
        FAIL() << "opened a missing file";
    } catch (const AssetPackageError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("cannot open asset package '" + (_folder / "missing").string() + "'"),
                  std::string::npos);
    }
}

TEST_F(AssetPackageTest, StreamingPackagesAreFoundByLowerCaseName) {
    AssetPackage::SetStreamingAssetsRoot(_folder.Path());
    // The file on disk is named "classic", so "Classic" is found only if the name is lowered
    // first.
    EXPECT_TRUE(AssetPackage::OpenFromStreaming("Classic").Contains("tile_1"));
    // A streaming name must be one plain file name: separators, the parent folder and an empty
    // name are refused before they can point outside the root.
    for (const char* bad : {"../classic", "a/b", "", ".."}) {
        EXPECT_THROW((void)AssetPackage::OpenFromStreaming(bad), AssetPackageError) << bad;
    }
    // An empty path brings back the default root, which also keeps this test's folder from
    // reaching later tests.
    AssetPackage::SetStreamingAssetsRoot({});
    EXPECT_EQ(AssetPackage::StreamingAssetsRoot().filename(), "assets");
}
