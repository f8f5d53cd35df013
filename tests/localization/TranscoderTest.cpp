// Transcoders: JSON sources to loc files, the folder rules, the factory and the in-memory sources.
#include <gtest/gtest.h>

#include "LocTestBytes.h"
#include "localization/data/Errors.h"
#include "localization/transcoder/JsonSource.h"
#include "localization/transcoder/Transcoders.h"

using namespace Nuvik::Localization;
using namespace Nuvik::Localization::Data;
using namespace Nuvik::Localization::Transcoder;

using LocTest::ErrorOf;

namespace {

// The names come in the order the locale map is walked, so comparing the result checks the order
// of the locales as well as which ones exist.
std::vector<std::string> CultureNames(const LocFile& file) {
    std::vector<std::string> names;
    file.GetLocaleMap().ForEach([&](const CultureDefinition& c, const auto&) { names.push_back(c.Name()); });
    return names;
}


}  // namespace

TEST(JsonTranscoder, FolderBecomesOneLocalePerFileInNameOrder) {
    const auto folder = LocTest::TempFolder("folder");
    // French is written first, so a result in creation order would fail the en-US, fr-FR check
    // below.
    LocTest::WriteText(folder / "fr-FR.json", R"({"TITLE": "Salut", "PLAY": "Jouer"})");
    LocTest::WriteText(folder / "en-US.json", "\xEF\xBB\xBF{\"TITLE\": \"Hi\"}");  // with a byte-order mark
    LocTest::WriteText(folder / "notes.txt", "not a source");
    // A folder whose name ends in .json: choosing sources by extension alone would pick it up, yet
    // the result must hold only the two real files.
    std::filesystem::create_directory(folder / "sub.json");

    JsonTranscoder transcoder;
    auto file = transcoder.ParseDirectoryToLocFile(folder);
    EXPECT_EQ(CultureNames(*file), (std::vector<std::string>{"en-US", "fr-FR"}));
    file->LoadLocale("fr-FR", false);
    EXPECT_EQ(file->GetKeys(), (std::vector<std::string>{"TITLE", "PLAY"}));  // member order kept
    EXPECT_EQ(file->GetString("TITLE"), "Salut");

    const auto out = folder / "out" / "localization.bytes";
    transcoder.TranscodeDirectory(folder, out);
    // The expected bytes are built from pairs, without any JSON. Equality therefore covers the
    // locale order, the key order and the byte-order mark, which must not leak into a key or text.
    const auto expected =
        LocFileUtils::FromKeyValueByLocaleDictionary({{"en-US", {{"TITLE", "Hi"}}},
                                                      {"fr-FR", {{"TITLE", "Salut"}, {"PLAY", "Jouer"}}}})
            ->ToBytes();
    EXPECT_EQ(LocTest::ReadAll(out), expected);
}

TEST(JsonTranscoder, CulturesComeFromFileNames) {
    const auto folder = LocTest::TempFolder("names");
    LocTest::WriteText(folder / "EN-us.json", R"({"k": "v"})");
    LocTest::WriteText(folder / "fr.json", R"({"k": "v"})");
    LocTest::WriteText(folder / "notes.json", R"({"k": "v"})");
    LocTest::WriteText(folder / "pt_BR.json", R"({"k": "v"})");
    auto file = JsonTranscoder().ParseDirectoryToLocFile(folder);
    // Case and separator are normalised: EN-us gives en-US and pt_BR gives pt-BR. A bare language
    // gets the region XX, so fr gives fr-XX, and a name that is no culture, such as notes, gives
    // und-XX.
    EXPECT_EQ(CultureNames(*file), (std::vector<std::string>{"en-US", "fr-XX", "und-XX", "pt-BR"}));

    // en_US.json and EN-us.json are separate files but both normalise to en-US. Two files for one
    // culture are an error here, not a merge.
    LocTest::WriteText(folder / "en_US.json", R"({"k": "again"})");
    EXPECT_EQ(ErrorOf([&] { (void)JsonTranscoder().ParseDirectoryToLocFile(folder); }),
              "An item with the same key has already been added. Key: en-US");
}

TEST(JsonTranscoder, BadSourcesFailAndWriteNothing) {
    const auto folder = LocTest::TempFolder("bad");
    // A null message marks the rows the JSON parser itself rejects, where only the start of the
    // error is compared. In the fifth row the byte C3 opens a two-byte UTF-8 sequence but "("
    // cannot continue it; the last row lacks its closing brace.
    const std::pair<const char*, const char*> rows[] = {
        {R"({"a": 1})", "en-US.json: Member \"a\" is not a string"},
        {R"({"a": "x", "a": "y"})", "en-US.json: Member \"a\" is repeated"},
        {R"({"a": {"b": "c"}})", "en-US.json: Member \"a\" is not a string"},
        {R"(["a"])", "en-US.json: The translation source is not one JSON object of strings"},
        {"{\"a\": \"\xC3(\"}", nullptr},
        {R"({"a": "x")", nullptr},
    };
    for (const auto& [text, message] : rows) {
        // Each row overwrites the same source and aims at the same output, so a file written by
        // one failing row would also fail the rows after it.
        LocTest::WriteText(folder / "en-US.json", text);
        const std::string error = ErrorOf([&] { JsonTranscoder().Transcode(folder / "en-US.json", folder / "out.bytes"); });
        if (message) EXPECT_EQ(error, message) << text;
        else EXPECT_TRUE(error.starts_with("en-US.json: [json.exception.parse_error")) << error;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.bytes")) << text;
    }
    EXPECT_NE(ErrorOf([&] { (void)JsonTranscoder().ParseDirectoryToLocFile(folder / "none"); }).find("Could not find"),
              std::string::npos);
}

TEST(JsonSource, ReadsLinearlyAndReportsEveryProblem) {
    // Reading goes on after a problem. The number b and the array c are reported and give no pair,
    // the second a is reported yet its pair is kept, and the d inside c yields neither a pair nor
    // a problem of its own.
    const JsonSourceContent content = JsonSource::ReadAll(R"({"a": "1", "b": 2, "a": "3", "c": [1, {"d": "e"}]})");
    EXPECT_EQ(content.pairs, (KeyValuePairs{{"a", "1"}, {"a", "3"}}));
    ASSERT_EQ(content.problems.size(), 3u);
    EXPECT_EQ(content.problems[0].key, "b");
    EXPECT_EQ(content.problems[1].what, "is repeated");
    EXPECT_EQ(content.problems[2].key, "c");
}

TEST(FileTranscoderFactory, PicksByExtension) {
    EXPECT_EQ(FileTranscoderFactory::GetTranscoder("a/en-US.JSON")->Source(), FileTranscoderSource::json);
    EXPECT_EQ(ErrorOf([] { (void)FileTranscoderFactory::GetTranscoder("en-US.txt"); }),
              "txt is not a supported file extention");
    // With no extension the quoted part is empty, which is why the message starts with a space.
    EXPECT_EQ(ErrorOf([] { (void)FileTranscoderFactory::GetTranscoder("en-US"); }),
              " is not a supported file extention");
    EXPECT_NE(FileTranscoderFactory::GetTranscoderBySource(FileTranscoderSource::json), nullptr);
    // A source value without a transcoder gives null, where an unsupported file name throws.
    EXPECT_EQ(FileTranscoderFactory::GetTranscoderBySource(static_cast<FileTranscoderSource>(7)), nullptr);
}

TEST(KeyValuePairsTranscoders, InMemorySources) {
    const auto folder = LocTest::TempFolder("memory");
    // With no pairs to write, Transcode returns false and creates no file; a null loc file given
    // to ExportData is refused the same way.
    KeyValuePairsByCultureTranscoder empty;
    EXPECT_FALSE(empty.Transcode(folder / "none.bytes"));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.bytes"));
    EXPECT_FALSE(BaseTranscoder().ExportData(nullptr, folder / "none.bytes"));

    // Both names normalise to en-US. In memory they merge and the later text wins, whereas two
    // source files for one culture make the folder parse throw.
    KeyValuePairsByLocaleTranscoder byLocale({{"en-US", {{"hi", "Hello"}}}, {"en_US", {{"hi", "Hi"}}}});
    EXPECT_EQ(byLocale.KeyValuePairsByCulture()->size(), 1u);  // the later text replaced the earlier
    EXPECT_TRUE(byLocale.Transcode(folder / "out.bytes"));
    auto file = LocFileUtils::ReadFrom((folder / "out.bytes").string());
    file->LoadLocale("en-US", true);
    EXPECT_EQ(file->GetString("hi"), "Hi");
}
