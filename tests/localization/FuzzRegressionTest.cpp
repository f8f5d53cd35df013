// Replays the fuzzer's seeds and the inputs kept from fuzzing (tests/localization/fuzz-regressions/)
// through the fuzz target's property: each ends in an error or reads back as it was saved.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../fuzz/localization/LocFileRoundTrip.h"
#include "LocTestBytes.h"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputEndsInAnErrorOrARoundTrip) {
    const fs::path root = STACKRISE_SOURCE_DIR;
    int inputs = 0;
    for (const fs::path& folder : {root / "tests/localization/fuzz-regressions", root / "fuzz/localization/corpus"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            ++inputs;
            const LocTest::Bytes bytes = LocTest::ReadAll(entry.path());
            EXPECT_NE(LocFileRoundTrip::Check(bytes.data(), bytes.size()), LocFileRoundTrip::Outcome::Mismatch)
                << entry.path().filename();
        }
    }
    EXPECT_GE(inputs, 9);
}
