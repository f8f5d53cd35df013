// Replays the remote settings fuzzer's seeds (fuzz/remote/corpus/) and the inputs kept from fuzzing
// (tests/platform/core/fuzz-regressions/remote-answers/) through the fuzz target's property: each answer
// is refused as invalid or taken member by member and cached, and the valid seeds are taken.
#include <gtest/gtest.h>

#include "../../../fuzz/remote/RemoteAnswerCheck.h"
#include "support/FuzzInputs.h"

TEST(RemoteAnswerFuzzRegressions, EveryKeptAnswerIsRefusedOrTakenAndCached) {
    const std::filesystem::path root = STACKRISE_SOURCE_DIR;
    const auto inputs = TestSupport::FuzzInputs(
        {root / "fuzz/remote/corpus", root / "tests/platform/core/fuzz-regressions/remote-answers"});
    for (const auto& input : inputs) {
        const auto outcome = RemoteAnswerCheck::Check(input.bytes.data(), input.bytes.size());
        EXPECT_NE(outcome, RemoteAnswerCheck::Outcome::Mismatch) << input.name;
        if (input.mustBeAccepted) {
            EXPECT_EQ(outcome, RemoteAnswerCheck::Outcome::Taken) << input.name;
        }
    }
    Platform::RemoteSettings::Reset();
    Platform::DataFolder::SetRoot({});
    EXPECT_GE(inputs.size(), 3u);
}
