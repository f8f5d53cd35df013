// Replays the stored profile fuzzer's seeds (fuzz/profile/corpus/) and the inputs kept from fuzzing
// (tests/game/fuzz-regressions/) through the fuzz target's property: each text is refused or reads into
// a profile that saves and reads back the same, and the valid seeds read.
#include <gtest/gtest.h>

#include "../../fuzz/profile/ProfileRoundTrip.h"
#include "support/FuzzInputs.h"

TEST(ProfileFuzzRegressions, EveryKeptInputIsRefusedOrRoundTrips) {
    const std::filesystem::path root = STACKRISE_SOURCE_DIR;
    const auto inputs = TestSupport::FuzzInputs({root / "fuzz/profile/corpus", root / "tests/game/fuzz-regressions"});
    for (const auto& input : inputs) {
        const auto outcome = ProfileRoundTrip::Check(input.bytes.data(), input.bytes.size());
        EXPECT_NE(outcome, ProfileRoundTrip::Outcome::Mismatch) << input.name;
        if (input.mustBeAccepted) {
            EXPECT_EQ(outcome, ProfileRoundTrip::Outcome::RoundTripped) << input.name;
        }
    }
    EXPECT_GE(inputs.size(), 3u);
}
