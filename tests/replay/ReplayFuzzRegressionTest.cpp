// Replays the replay asset fuzzer's seeds (fuzz/replay/corpus/) and the inputs kept from fuzzing
// (tests/replay/fuzz-regressions/) through the fuzz target's property: each text is refused naming the
// file or reads into a replay within the game's limits, and the valid seeds read.
#include <gtest/gtest.h>

#include "../../fuzz/replay/ReplayAssetCheck.h"
#include "support/FuzzInputs.h"

TEST(ReplayFuzzRegressions, EveryKeptInputIsRefusedOrReadWithinLimits) {
    const std::filesystem::path root = STACKRISE_SOURCE_DIR;
    const auto inputs =
        TestSupport::FuzzInputs({root / "fuzz/replay/corpus", root / "tests/replay/fuzz-regressions"});
    for (const auto& input : inputs) {
        const auto outcome = ReplayAssetCheck::Check(input.bytes.data(), input.bytes.size());
        EXPECT_NE(outcome, ReplayAssetCheck::Outcome::Broken) << input.name;
        if (input.mustBeAccepted) {
            EXPECT_EQ(outcome, ReplayAssetCheck::Outcome::Read) << input.name;
        }
    }
    EXPECT_GE(inputs.size(), 4u);
}
