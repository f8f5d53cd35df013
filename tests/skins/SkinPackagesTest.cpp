// The skin packages the build makes (<build>/assets/<name>): each one reads whole and holds every
// sprite of the table content/skins/sprites.json at its size. A package that is not built yet is
// skipped, not failed: the skin content arrives with its own build step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/render/Sprite.h"
#include "skins/SkinAssetsBundle.h"
#include "support/SkinPackageWriter.h"

namespace {

class SkinPackage : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinPackage, HoldsEverySpriteOfTheTableAtItsSize) {
    std::string file = GetParam();
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const auto path = std::filesystem::path(STACKRISE_BINARY_DIR) / "assets" / file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not built";
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(STACKRISE_SOURCE_DIR) / "content/skins/sprites.json"));

    const auto bundle = Stackrise::SkinAssetsBundle::LoadFile(path, 100.0f);
    ASSERT_NE(bundle->GetSkinColors(), nullptr);
    ASSERT_NE(bundle->GetBackgroundMaterial(), nullptr);
    for (const auto& entry : TestSupport::SpriteTable(STACKRISE_SOURCE_DIR)) {
        const auto sprite = bundle->GetSprite(entry.name);
        ASSERT_NE(sprite, nullptr) << entry.name << " is missing from " << path;
        EXPECT_EQ(sprite->TextureRect().width, float(entry.width)) << entry.name;
        EXPECT_EQ(sprite->TextureRect().height, float(entry.height)) << entry.name;
    }
}

INSTANTIATE_TEST_SUITE_P(GameSkins, SkinPackage, ::testing::Values("Classic", "Neon", "Paper", "Contrast"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
