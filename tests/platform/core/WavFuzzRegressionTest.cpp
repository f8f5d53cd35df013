// Replays the WAV clip fuzzer's seeds (fuzz/audio/corpus/) and the inputs kept from fuzzing
// (tests/platform/core/fuzz-regressions/wav/) through the fuzz target's property: each file is refused
// with a runtime_error or decodes to a clip of the asked format, and the valid seeds decode.
#include <gtest/gtest.h>

#include "../../../fuzz/audio/WavDecodeCheck.h"
#include "support/FuzzInputs.h"

TEST(WavFuzzRegressions, EveryKeptInputIsRefusedOrDecodesToTheAskedFormat) {
    const std::filesystem::path root = STACKRISE_SOURCE_DIR;
    const auto inputs =
        TestSupport::FuzzInputs({root / "fuzz/audio/corpus", root / "tests/platform/core/fuzz-regressions/wav"});
    for (const auto& input : inputs) {
        const auto outcome = WavDecodeCheck::Check(input.bytes.data(), input.bytes.size());
        EXPECT_NE(outcome, WavDecodeCheck::Outcome::Broken) << input.name;
        if (input.mustBeAccepted) {
            EXPECT_EQ(outcome, WavDecodeCheck::Outcome::Decoded) << input.name;
        }
    }
    EXPECT_GE(inputs.size(), 6u);
}
