// The loc file format: byte-exact reading and writing of both versions, lazy locale loading, fixed-size
// fields, and errors for unsupported, corrupted and truncated files.
#include <gtest/gtest.h>
#include <unistd.h>

#include "LocTestBytes.h"
#include "localization/data/Errors.h"
#include "localization/data/LocFileUtils.h"
#include "localization/data/StringBytesArrayUtils.h"

using namespace Nuvik::Localization;
using namespace Nuvik::Localization::Data;
using LocTest::ByteBuilder;
using LocTest::ErrorOf;
using LocTest::Bytes;
using LocTest::Share;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<LocFile> Open(Bytes bytes) { return LocFileUtils::ReadFrom(Share(std::move(bytes))); }

std::unique_ptr<LocFile> Built(const KeyValueByLocale& locales) { return LocFileUtils::FromKeyValueByLocaleDictionary(locales); }


}  // namespace

TEST(LocFile, ReadsTheWorkedExample) {
    auto file = Open(LocTest::WorkedExample());
    EXPECT_EQ(file->Header().Version, 2);
    EXPECT_EQ(file->Header().VersionTag, "v2");
    EXPECT_EQ(file->GetLocaleMap().size(), 1u);
    EXPECT_EQ(file->CurrentLocale(), nullptr);
    EXPECT_EQ(file->GetString("hi"), "hi");  // nothing current yet
    file->LoadLocale("en-US", true);
    EXPECT_EQ(file->CurrentLocaleCode(), "en-US");
    EXPECT_EQ(file->GetString("hi"), "Hello");
    EXPECT_EQ(file->GetString("missing"), "missing");
    EXPECT_EQ(file->GetKeys(), std::vector<std::string>{"hi"});
}

TEST(LocFile, WritesTheWorkedExampleByteForByte) {
    auto file = Built({{"en-US", {{"hi", "Hello"}}}});
    EXPECT_EQ(file->Header().Version, 0);
    const Bytes bytes = file->ToBytes();
    EXPECT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes, LocTest::WorkedExample());
    // Saving writes the same bytes, creating the folders on the way.
    const auto path = LocTest::TempFolder("save") / "deep" / "er" / "localization.bytes";
    LocFileUtils::SaveToDisk(file.get(), path);
    EXPECT_EQ(LocTest::ReadAll(path), LocTest::WorkedExample());
    EXPECT_EQ(ErrorOf([&] { LocFileUtils::SaveToDisk(nullptr, path); }), "Value cannot be null. (Parameter 'data')");
}

TEST(LocFile, WritingIsDeterministicAndRoundTrips) {
    const KeyValueByLocale locales = {
        {"fr-FR", {{"PLAY", "Jouer"}, {"EMPTY", ""}, {"ACCENTS", "Déjà vu, œuvre, «ça»"}}},
        {"zh-HANS-CN", {{"PLAY", "开始"}}},
        {"de_DE", {{"PLAY", "Spielen"}}}};
    const Bytes first = Built(locales)->ToBytes();
    EXPECT_EQ(Built(locales)->ToBytes(), first);

    auto file = Open(first);
    EXPECT_EQ(file->Header().LocalesCount, 3);
    std::vector<std::string> names;
    file->GetLocaleMap().ForEach([&](const CultureDefinition& c, const auto&) { names.push_back(c.Name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"fr-FR", "zh-HANS-CN", "de-DE"}));
    file->LoadLocale("fr-FR", true);
    EXPECT_EQ(file->GetString("ACCENTS"), "Déjà vu, œuvre, «ça»");
    EXPECT_EQ(file->GetString("EMPTY"), "");
    file->LoadLocale("zh-HANS-CN", true);
    EXPECT_EQ(file->GetString("PLAY"), "开始");
}

TEST(LocFile, ReadsVersionOneAndUpgradesOnSave) {
    // Version 1: 12-byte tag, 24-byte directory entries (11-byte code, 5 padding bytes, offset).
    const Bytes v1 = LocTest::File(1, {{"en-US", LocTest::Block({{"hi", "Hello"}})},
                                      {"fr-FR", LocTest::Block({{"hi", "Salut"}, {"bye", "Au revoir"}})}});
    auto file = Open(v1);
    EXPECT_EQ(file->Header().VersionTag, "v1");
    file->LoadLocale("en-US", false);
    EXPECT_EQ(file->GetString("hi"), "Hello");
    file->LoadLocale("fr-FR", false);  // en-US keeps its data
    EXPECT_EQ(file->GetString("bye"), "Au revoir");

    const Bytes saved = file->ToBytes();
    const Bytes expected =
        Built({{"en-US", {{"hi", "Hello"}}}, {"fr-FR", {{"hi", "Salut"}, {"bye", "Au revoir"}}}})->ToBytes();
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(file->Header().Version, 2);
    EXPECT_EQ(file->Header().VersionTag, "v2");
}

TEST(LocFile, HigherVersionsUseTheVersionTwoSizes) {
    Bytes bytes = LocTest::WorkedExample();
    bytes[0] = 3;
    auto file = Open(bytes);
    file->LoadLocale("en-US", true);
    EXPECT_EQ(file->GetString("hi"), "Hello");
}

TEST(LocFile, RefusesUnsupportedVersionsAndMissingSources) {
    EXPECT_EQ(ErrorOf([] { Open(ByteBuilder().I16(0).bytes); }),
              "Loc file version 0  is not supported. Please re-import.");
    EXPECT_EQ(ErrorOf([] { Open(ByteBuilder().I16(-3).I16(7).bytes); }),
              "Loc file version -3  is not supported. Please re-import.");
    EXPECT_EQ(ErrorOf([] { (void)LocFileUtils::ReadFrom(SharedBytes()); }), "Value cannot be null. (Parameter 'bytes')");
    EXPECT_EQ(ErrorOf([] { (void)LocFileUtils::ReadFrom(Share({})); }), "Buffer lenght must not be 0");

    // A file opened from a stream keeps no source of its own.
    const Bytes bytes = LocTest::WorkedExample();
    ByteReader reader(bytes);
    auto file = LocFileUtils::ReadFrom(reader, [] { return std::make_unique<LocFile>(); });
    EXPECT_EQ(ErrorOf([&] { file->LoadLocale("en-US", true); }), "Please specify a source to load locale from");
    EXPECT_EQ(file->CurrentLocaleCode(), "en-US");  // made current, without data
    EXPECT_EQ(file->GetString("hi"), "hi");
}

TEST(LocFile, ReadsBlocksFromItsPathLazily) {
    const auto path = LocTest::TempFolder("path") / "file.bytes";
    {
        std::ofstream out(path, std::ios::binary);
        const Bytes bytes = LocTest::WorkedExample();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto file = LocFileUtils::ReadFrom(path.string());
    EXPECT_EQ(file->FilePath(), path.string());
    file->LoadLocale("en-US", true);
    EXPECT_EQ(file->GetString("hi"), "Hello");
    file->Dispose();
    EXPECT_EQ(file->CurrentLocale(), nullptr);
    file->LoadLocale("en-US", true);  // read again from the path
    EXPECT_EQ(file->GetString("hi"), "Hello");
    EXPECT_NE(ErrorOf([&] { (void)LocFileUtils::ReadFrom((path.parent_path() / "none").string()); }).find("Could not find file"),
              std::string::npos);
}

TEST(LocFile, LongKeysAreFoundWhereverTheTableComesFrom) {
    // Key lengths around the one-byte length prefix (128 bytes and up take two or three bytes) and around
    // the 16 bytes that short lookups compare word-wise; two long keys differ only in their last byte.
    KeyValuePairs pairs;
    for (const std::size_t length : {16u, 17u, 127u, 128u, 129u, 300u, 16384u}) {
        pairs.emplace_back(std::string(length - 1, 'k') + "a", "text of " + std::to_string(length));
    }
    pairs.emplace_back(std::string(299, 'k') + "b", "the other 300");
    const Bytes bytes = Built({{"en-US", pairs}})->ToBytes();
    const auto path = LocTest::TempFolder("long-keys") / "file.bytes";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::pair<const char*, std::unique_ptr<LocFile>> sources[] = {
        {"built", Built({{"en-US", pairs}})},
        {"from memory", Open(bytes)},
        {"from its path", LocFileUtils::ReadFrom(path.string())},
    };
    const std::string absent = std::string(299, 'k') + "c";
    for (const auto& [what, file] : sources) {
        file->LoadLocale("en-US", true);
        // Compared as booleans: a failure names the key's length instead of printing the key.
        for (const auto& [key, text] : pairs)
            EXPECT_TRUE(file->GetString(key) == text) << what << ": the " << key.size() << "-byte key gave no text";
        EXPECT_TRUE(file->GetString(absent) == absent) << what;
        EXPECT_EQ(file->GetKeys().size(), pairs.size()) << what;
    }

    // A long key added twice keeps its first text, as a short one does.
    LocaleData data;
    data.Add(pairs[3].first, "first");
    data.Add(pairs[3].first, "second");
    EXPECT_EQ(data.GetString(pairs[3].first), "first");
    EXPECT_EQ(data.GetAllStrings().size(), 1u);
}

TEST(LocFile, EveryKeyOfALargeTableIsFoundWhereverTheTableComesFrom) {
    // Enough keys that index groups fill and probe sequences run on, and that tags repeat among keys of
    // one probe sequence; lengths 1 to 24 cross the 16 bytes compared word-wise. Each key's digits are
    // its own, so the near misses (a byte more, the last byte changed, one more leading K) are no key.
    KeyValuePairs pairs;
    for (int i = 0; i < 5000; ++i) {
        const std::string digits = std::to_string(i * 7919 % 100000);
        pairs.emplace_back(std::string(static_cast<std::size_t>(i % 20), 'K').append(digits), "text " + std::to_string(i));
    }
    const Bytes bytes = Built({{"en-US", pairs}})->ToBytes();
    const auto path = LocTest::TempFolder("large-table") / "file.bytes";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::pair<const char*, std::unique_ptr<LocFile>> sources[] = {
        {"built", Built({{"en-US", pairs}})},
        {"from memory", Open(bytes)},
        {"from its path", LocFileUtils::ReadFrom(path.string())},
    };
    for (const auto& [what, file] : sources) {
        file->LoadLocale("en-US", true);
        std::size_t wrong = 0;
        for (const auto& [key, text] : pairs) {
            wrong += file->GetString(key) != text;
            for (const std::string& near : {key + "x", key.substr(0, key.size() - 1) + "#", "K" + key})
                wrong += file->GetString(near) != near;
        }
        EXPECT_EQ(wrong, 0u) << what;
        std::vector<std::string> keys;
        for (const auto& pair : pairs) keys.push_back(pair.first);
        EXPECT_EQ(file->GetKeys(), keys) << what;
    }

    // A key repeated far into a large block: the later entry answers, in its first place. The keys
    // repeated are among the last of 3 000 entries, placed when many groups were full, so some of them
    // lie beyond the first group of their probe sequence.
    KeyValuePairs repeated(pairs.begin(), pairs.begin() + 3000);
    std::size_t wrong = 0;
    for (std::size_t last = 2950; last < 3000; ++last) {
        repeated.emplace_back(pairs[last].first, "later");
        const auto file = Open(LocTest::File(2, {{"en-US", LocTest::Block(repeated)}}));
        repeated.pop_back();
        file->LoadLocale("en-US", true);
        wrong += file->GetString(pairs[last].first) != "later" || file->GetString(pairs[last - 1].first) != pairs[last - 1].second;
        wrong += file->GetKeys().size() != 3000u || file->GetKeys()[last] != pairs[last].first;
    }
    EXPECT_EQ(wrong, 0u);
}

TEST(LocFile, LoadLocaleSwitchingRules) {
    auto file = Open(Built({{"en-US", {{"k", "en"}}}, {"fr-FR", {{"k", "fr"}}}})->ToBytes());
    file->LoadLocale("en-US", true);
    Locale* en = file->CurrentLocale();
    file->LoadLocale("en-US", true);  // the current culture: nothing reloaded
    EXPECT_EQ(file->CurrentLocale(), en);
    EXPECT_NE(en->Data(), nullptr);

    testing::internal::CaptureStdout();
    file->LoadLocale("de-DE", false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Locale not found for de-DE\n");
    EXPECT_EQ(file->GetString("k"), "en");  // previous stays current

    file->LoadLocale("fr-FR", true);
    EXPECT_EQ(en->Data(), nullptr);  // released on switching
    EXPECT_EQ(file->GetString("k"), "fr");

    testing::internal::CaptureStdout();
    file->LoadLocale("de-DE", true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(file->CurrentLocale(), nullptr);
    EXPECT_EQ(file->GetString("k"), "k");
    file->LoadLocale(std::nullopt, true);
    EXPECT_EQ(file->CurrentCulture(), CultureDefinition::UnknownCulture());
}

TEST(LocFile, RepeatedDirectoryCodesKeepTheLaterAndSaveConsistently) {
    const Bytes twice = LocTest::File(2, {{"en-US", LocTest::Block({{"k", "first"}})},
                                         {"en_US", LocTest::Block({{"k", "second"}})}});
    auto file = Open(twice);
    EXPECT_EQ(file->Header().LocalesCount, 2);
    EXPECT_EQ(file->GetLocaleMap().size(), 1u);
    file->LoadLocale("en-US", false);
    EXPECT_EQ(file->GetString("k"), "second");

    // The header written counts the entries written; the result reads back.
    const Bytes saved = file->ToBytes();
    EXPECT_EQ(saved[12], 1);
    auto again = Open(saved);
    again->LoadLocale("en-US", true);
    EXPECT_EQ(again->GetString("k"), "second");
}

TEST(LocFile, RepeatedKeysInABlockKeepTheLaterEntryAndSaveConsistently) {
    ByteBuilder b;
    b.I16(2).Fixed("v2", 10).I16(1).Fixed("en-US", 10).I64(32);
    b.I32(3).Str("a").I64(0).I32(3).Str("b").I64(3).I32(2).Str("a").I64(5).I32(4);
    b.Raw("onetwthre").Str("sanityCheck");
    auto file = Open(b.bytes);
    file->LoadLocale("en-US", false);
    EXPECT_EQ(file->GetKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(file->GetString("a"), "thre");
    auto again = Open(file->ToBytes());
    again->LoadLocale("en-US", false);
    EXPECT_EQ(again->GetString("a"), "thre");
    EXPECT_EQ(again->GetString("b"), "tw");
}

TEST(LocFile, RefusesANegativeLocalesCount) {
    // Kept from fuzzing: the worked example with LocalesCount -1, which once opened as a file of no locales.
    const Bytes kept = LocTest::ReadAll(fs::path(STACKRISE_SOURCE_DIR) /
                                        "tests/localization/fuzz-regressions/negative-locales-count.bytes");
    EXPECT_EQ(ErrorOf([&] { Open(kept); }), "Invalid LocFileHeader. Locales count -1 is negative");
    for (const std::int16_t version : {1, 2}) {
        ByteBuilder b;
        b.I16(version).Fixed("v", version == 1 ? 12 : 10).I16(INT16_MIN);
        EXPECT_EQ(ErrorOf([&] { Open(b.bytes); }), "Invalid LocFileHeader. Locales count -32768 is negative")
            << version;
    }
}

TEST(LocFile, SavingKeepsEachCultureAsItWasRead) {
    // A version 1 code has 11 bytes and a written one 10: the code cut to 10 bytes can name another
    // culture, so the directory must then get the culture's name instead.
    struct Row {
        const char* code;     // as stored in a version 1 file
        const char* culture;  // as the reader understands it
        const char* written;  // the code in the saved directory
    };
    const Row rows[] = {
        {"zh-HANS-CN8", "zh-HANS-XX", "zh-HANS-XX"},
        {"zh-HANT-TW1", "zh-HANT-XX", "zh-HANT-XX"},
        {"en-US-POSIX", "en-US", "en-US-POSI"},  // the cut code still names en-US
        {"en_US", "en-US", "en_US"},
    };
    for (const Row& row : rows) {
        auto file = Open(LocTest::File(1, {{row.code, LocTest::Block({{"k", "v"}})}}));
        file->LoadLocale(row.culture, false);
        ASSERT_EQ(file->CurrentLocaleCode(), row.culture) << row.code;
        const Bytes saved = file->ToBytes();
        EXPECT_EQ(Bytes(saved.begin() + 14, saved.begin() + 24), ByteBuilder().Fixed(row.written, 10).bytes) << row.code;
        auto again = Open(saved);
        again->LoadLocale(row.culture, false);
        EXPECT_EQ(again->GetString("k"), "v") << row.code;
    }
}

TEST(LocFile, SaveNeedsEveryLocaleLoaded) {
    auto file = Open(Built({{"en-US", {{"k", "en"}}}, {"fr-FR", {{"k", "fr"}}}})->ToBytes());
    file->LoadLocale("en-US", false);
    EXPECT_EQ(ErrorOf([&] { (void)file->ToBytes(); }), "Cannot save locale fr-FR: its data is not loaded");
    EXPECT_EQ(file->Header().Version, 2);
}

TEST(LocaleData, AddKeepsTheFirstValue) {
    LocaleData data;
    data.Add("k", "first");
    data.Add("k", "second");
    data.Add("e", "");
    EXPECT_EQ(data.GetString("k"), "first");
    EXPECT_EQ(data.BlobSize(), 5u);
    EXPECT_EQ(data.OutputEntries(), "k : first\ne : \n");
    EXPECT_EQ(data.GetAllStrings().size(), 2u);
    data.Dispose();
    EXPECT_EQ(data.GetString("k"), "k");
}

TEST(LocaleData, ReadTablesAreFixedSize) {
    auto file = Open(LocTest::WorkedExample());
    file->LoadLocale("en-US", true);
    LocaleData& data = *file->CurrentLocale()->Data();
    data.Add("hi", "ignored");  // present: nothing happens
    EXPECT_EQ(ErrorOf([&] { data.Add("new", "x"); }), "Memory stream is not expandable.");
}

TEST(LocaleData, IllFormedUtf8IsDecodedWithReplacement) {
    ByteBuilder b;
    b.I16(2).Fixed("v2", 10).I16(1).Fixed("en-US", 10).I64(32);
    b.I32(1).Str("k\xFF").I64(0).I32(4).Raw("a\xC3(b").Str("sanityCheck");
    auto file = Open(b.bytes);
    file->LoadLocale("en-US", true);
    EXPECT_EQ(file->GetString("k\xEF\xBF\xBD"), "a\xEF\xBF\xBD(b");
}

TEST(LocaleData, CorruptedBlocksFail) {
    const std::string eos = "Unable to read beyond the end of the stream.";
    for (const LocTest::DamagedBlock& row : LocTest::DamagedBlocks()) {
        auto file = Open(LocTest::File(2, {{"en-US", row.block}}));
        EXPECT_EQ(ErrorOf([&] { file->LoadLocale("en-US", true); }), row.message) << row.what;
        EXPECT_EQ(file->GetString("hi"), "hi") << row.what;
    }
    // Offsets outside the file, before its start, and a truncated directory.
    ByteBuilder past;
    past.I16(2).Fixed("v2", 10).I16(1).Fixed("en-US", 10).I64(1000);
    EXPECT_EQ(ErrorOf([&] { Open(past.bytes)->LoadLocale("en-US", true); }), eos);
    ByteBuilder before;
    before.I16(2).Fixed("v2", 10).I16(1).Fixed("en-US", 10).I64(-1);
    EXPECT_EQ(ErrorOf([&] { Open(before.bytes)->LoadLocale("en-US", true); }),
              "An attempt was made to move the position before the beginning of the stream.");
    EXPECT_EQ(ErrorOf([] { Open(ByteBuilder().I16(2).Fixed("v2", 10).I16(30000).Fixed("en-US", 10).bytes); }), eos);
}

TEST(StringBytesArrayUtils, FixedSizeFields) {
    auto text = [](const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); };
    EXPECT_EQ(text(StringBytesArrayUtils::ToByteArrayFixedSize(10, "zh-HANS-CN")), "zh-HANS-CN");
    EXPECT_EQ(text(StringBytesArrayUtils::ToByteArrayFixedSize(10, "zh-HANT-TW-x")), "zh-HANT-TW");
    EXPECT_EQ(text(StringBytesArrayUtils::ToByteArrayFixedSize(4, "v2")), std::string("v2\0\0", 4));
    // Ten UTF-16 units of two-byte characters encode to 20 bytes, cut at 10.
    EXPECT_EQ(text(StringBytesArrayUtils::ToByteArrayFixedSize(10, "éééééééééééé")), "ééééé");
    // A cut inside a surrogate pair keeps the lone high surrogate, encoded as U+FFFD.
    EXPECT_EQ(text(StringBytesArrayUtils::ToByteArrayFixedSize(2, "a😀")), "a\xEF");
    EXPECT_EQ(text(StringBytesArrayUtils::ToByteArrayFixedSize(5, "a😀")), "a😀");  // three units, five bytes
    const std::uint8_t padded[] = {'v', '2', 0, 0, 0};
    EXPECT_EQ(StringBytesArrayUtils::FromBytes(padded), "v2");
}
