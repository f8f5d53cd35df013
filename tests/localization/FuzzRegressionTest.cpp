// Replays the fuzzer's seeds and the inputs kept from fuzzing (tests/localization/fuzz-regressions/)
// through the same checks as the fuzz target: each opens, loads and saves, or fails with an error; a
// saved file reads back to the same texts.
#include <gtest/gtest.h>

#include <filesystem>

#include "LocTestBytes.h"
#include "localization/data/LocFileUtils.h"

using namespace Nuvik::Localization::Data;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Texts(LocFile& file) {
    std::vector<std::string> texts;
    std::vector<CultureDefinition> cultures;
    file.GetLocaleMap().ForEach([&](const CultureDefinition& c, const auto&) { cultures.push_back(c); });
    for (const CultureDefinition& culture : cultures) {
        file.LoadLocale(culture, false);
        for (const std::string& key : file.GetKeys()) texts.push_back(culture.Name() + "\n" + key + "\n" + file.GetString(key));
    }
    return texts;
}

}  // namespace

TEST(FuzzRegressions, EveryKeptInputEndsInAnErrorOrARoundTrip) {
    const fs::path root = STACKRISE_SOURCE_DIR;
    int inputs = 0;
    for (const fs::path& folder : {root / "tests/localization/fuzz-regressions", root / "fuzz/localization/corpus"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            ++inputs;
            SCOPED_TRACE(entry.path().filename().string());
            std::vector<std::string> before;
            ByteBuffer saved;
            try {
                auto file = LocFileUtils::ReadFrom(LocTest::Share(LocTest::ReadAll(entry.path())));
                before = Texts(*file);
                saved = file->ToBytes();
            } catch (const std::exception&) {
                continue;
            }
            auto again = LocFileUtils::ReadFrom(LocTest::Share(saved));
            EXPECT_EQ(Texts(*again), before);
        }
    }
    EXPECT_GE(inputs, 7);
}
