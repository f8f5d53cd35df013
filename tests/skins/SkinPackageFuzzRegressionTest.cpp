// Replays the skin package fuzzer's seeds (fuzz/skins/corpus/) and the inputs kept from fuzzing
// (tests/skins/fuzz-regressions/) through the fuzz target's property: each is refused with an
// AssetPackageError or loads whole, and the valid seeds load.
#include <gtest/gtest.h>

#include "../../fuzz/skins/SkinPackageCheck.h"
#include "support/FuzzInputs.h"

TEST(SkinPackageFuzzRegressions, EveryKeptInputIsRefusedOrLoadsWhole) {
    const std::filesystem::path root = STACKRISE_SOURCE_DIR;
    const auto inputs = TestSupport::FuzzInputs({root / "fuzz/skins/corpus", root / "tests/skins/fuzz-regressions"});
    for (const auto& input : inputs) {
        const auto outcome = SkinPackageCheck::Check(input.bytes.data(), input.bytes.size());
        EXPECT_NE(outcome, SkinPackageCheck::Outcome::Broken) << input.name;
        if (input.mustBeAccepted) {
            EXPECT_EQ(outcome, SkinPackageCheck::Outcome::Loaded) << input.name;
        }
    }
    EXPECT_GE(inputs.size(), 3u);
}
