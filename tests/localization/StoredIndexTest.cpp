// Loc files carrying a stored key index: the same file read with and without its index answers exactly
// alike (keys in order, repeated keys, empty texts, long keys), from memory and from its path; a damaged
// or stale index is never used and the file reads as it would without one; a damaged entry table under a
// sound index answers the damaged entry's key as a missing key.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "LocTestBytes.h"
#include "localization/data/LocFileUtils.h"
#include "localization/data/StoredIndex.h"
#include "localization/utils/FastHash.h"

using namespace Nuvik::Localization::Data;
using LocTest::ByteBuilder;
using LocTest::Bytes;
namespace fs = std::filesystem;

namespace {

std::vector<CultureDefinition> CulturesOf(const LocFile& file) {
    std::vector<CultureDefinition> cultures;
    file.GetLocaleMap().ForEach([&](const CultureDefinition& c, const auto&) { cultures.push_back(c); });
    return cultures;
}

// Everything a reader can ask of every locale, in an order that looks keys up before anything walks the
// entries: the texts of `keys` (and of a missing key), then Contains, then the keys, the lines and the
// bytes the file saves to. `indexed` receives, per locale, whether its lookups went through an index.
std::string Everything(const std::function<std::unique_ptr<LocFile>()>& open, const std::vector<std::string>& keys,
                       std::vector<bool>* indexed = nullptr) {
    std::unique_ptr<LocFile> file;
    try {
        file = open();
    } catch (const std::exception& error) {
        return std::string("open: ") + error.what();
    }
    std::string out;
    for (const CultureDefinition& culture : CulturesOf(*file)) {
        out += "[" + culture.Name() + "]\n";
        try {
            file->LoadLocale(culture, false);
        } catch (const std::exception& error) {
            out += std::string("error: ") + error.what() + "\n";
            continue;
        }
        const LocaleData& table = *file->CurrentLocale()->Data();
        if (indexed) indexed->push_back(table.ServedByStoredIndex());
        for (const std::string& key : keys) out += key + " = " + file->GetString(key) + (table.Contains(key) ? " +\n" : " -\n");
        out += "missing = " + file->GetString("NO_SUCH_KEY") + "\n";
        for (const std::string& key : file->GetKeys()) out += "key " + key + "\n";
        out += table.OutputEntries();
    }
    try {
        const ByteBuffer saved = file->ToBytes();
        out += "saved " + std::to_string(saved.size()) + " bytes\n";
    } catch (const std::exception& error) {
        out += std::string("save: ") + error.what() + "\n";
    }
    return out;
}

// Every key the file's locales hold, read without index.
std::vector<std::string> KeysOf(const Bytes& bytes) {
    std::vector<std::string> keys;
    const auto file = LocFileUtils::ReadFrom(LocTest::Share(bytes));
    for (const CultureDefinition& culture : CulturesOf(*file)) {
        file->LoadLocale(culture, false);
        for (const std::string& key : file->GetKeys()) keys.push_back(key);
    }
    return keys;
}

// The bytes with their index's magic zeroed: the reader finds no index and walks every block, as a
// reader that does not know the index does.
Bytes Hidden(Bytes bytes) {
    if (const std::optional<std::size_t> at = StoredIndex::Position(bytes)) std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(*at), 8, 0);
    return bytes;
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Well-formed files whose every block the index serves.
std::vector<std::pair<std::string, Bytes>> Samples() {
    KeyValuePairs longKeys, large;
    for (const std::size_t length : {15u, 16u, 17u, 127u, 128u, 300u}) longKeys.emplace_back(std::string(length, 'k'), "long");
    for (int i = 0; i < 2000; ++i) large.emplace_back("MENU_LABEL_" + std::to_string(i), "Écran " + std::to_string(i));
    ByteBuilder repeated;  // a, b, then a again: the later a wins, in the first a's place
    repeated.I16(2).Fixed("v2", 10).I16(1).Fixed("en-US", 10).I64(32);
    repeated.I32(3).Str("a").I64(0).I32(3).Str("b").I64(3).I32(2).Str("a").I64(5).I32(4).Raw("onetwthre").Str("sanityCheck");
    ByteBuilder shuffled;  // texts not in entry order, one shared by two keys
    shuffled.I16(2).Fixed("v2", 10).I16(1).Fixed("fr-FR", 10).I64(32);
    shuffled.I32(3).Str("x").I64(5).I32(3).Str("y").I64(0).I32(5).Str("z").I64(0).I32(5).Raw("Salutoui-----").Str("sanityCheck");  // 13 bytes: the sum of the lengths
    return {
        {"worked example", LocTest::WorkedExample()},
        {"empty texts and accents", LocFileUtils::FromKeyValueByLocaleDictionary(
                                        {{"fr-FR", {{"PLAY", "Jouer"}, {"EMPTY", ""}, {"", "empty key"}, {"ACCENTS", "Déjà «ça»"}}},
                                         {"en-US", {{"PLAY", "Play"}}}})
                                        ->ToBytes()},
        {"long keys", LocFileUtils::FromKeyValueByLocaleDictionary({{"en-US", longKeys}})->ToBytes()},
        {"2 000 entries", LocFileUtils::FromKeyValueByLocaleDictionary({{"fr-FR", large}, {"de-DE", large}})->ToBytes()},
        {"no entries", LocTest::File(2, {{"en-US", LocTest::Block({})}})},
        {"repeated key", repeated.bytes},
        {"shuffled texts", shuffled.bytes},
        {"one block named twice", LocTest::File(2, {{"en-US", LocTest::Block({{"hi", "Hello"}})},
                                                    {"en-US", LocTest::Block({{"hi", "Howdy"}})}})},
    };
}

}  // namespace

TEST(StoredIndex, AFileReadsTheSameWithAndWithoutItsIndex) {
    const fs::path folder = LocTest::TempFolder("stored-index");
    for (const auto& [what, plain] : Samples()) {
        SCOPED_TRACE(what);
        const Bytes withIndex = StoredIndex::Append(plain);
        ASSERT_GT(withIndex.size(), plain.size()) << what;
        const std::vector<std::string> keys = KeysOf(plain);
        const std::string expected = Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(plain)); }, keys);
        // Walked by the directory's offsets, past the index and the slots, the blocks read as before.
        std::vector<bool> indexed;
        EXPECT_EQ(Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(Hidden(withIndex))); }, keys, &indexed), expected)
            << what;
        EXPECT_EQ(std::count(indexed.begin(), indexed.end(), true), 0) << what;
        indexed.clear();
        EXPECT_EQ(Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(withIndex)); }, keys, &indexed), expected) << what;
        WriteBytes(folder / "file.bytes", withIndex);
        EXPECT_EQ(Everything([&] { return LocFileUtils::ReadFrom((folder / "file.bytes").string()); }, keys, &indexed), expected)
            << what;
        for (const bool used : indexed) EXPECT_TRUE(used) << what << ": every locale is served through the index";
    }
}

TEST(StoredIndex, SavingWritesTheIndexOnlyWhenAsked) {
    const auto built = [] { return LocFileUtils::FromKeyValueByLocaleDictionary({{"en-US", {{"hi", "Hello"}}}}); };
    const fs::path folder = LocTest::TempFolder("stored-index-save");
    built()->Save(folder / "plain.bytes");
    built()->Save(folder / "indexed.bytes", SaveOptions{.withIndex = true});
    EXPECT_EQ(LocTest::ReadAll(folder / "plain.bytes"), LocTest::WorkedExample());
    const Bytes indexed = LocTest::ReadAll(folder / "indexed.bytes");
    EXPECT_EQ(indexed, StoredIndex::Append(LocTest::WorkedExample()));
    // Read back and saved plain again, an indexed file gives the plain bytes.
    const auto file = LocFileUtils::ReadFrom((folder / "indexed.bytes").string());
    file->LoadLocale("en-US", false);
    EXPECT_EQ(file->GetString("hi"), "Hello");
    EXPECT_EQ(file->ToBytes(), LocTest::WorkedExample());
}

TEST(StoredIndex, LengthsWrittenInMoreBytesThanNeededReadAsTheWalkReadsThem) {
    using namespace std::string_view_literals;
    // A key length in five bytes whose bits past 32 the walk drops (the empty key), and a marker whose
    // length takes two bytes (the load's check expects the 12 usual bytes: that block is walked).
    ByteBuilder wideKey, wideMarker;
    wideKey.I16(2).Fixed("v2", 10).I16(1).Fixed("en-US", 10).I64(32);
    wideKey.I32(2).Raw("\x80\x80\x80\x80\x10"sv).I64(0).I32(2).Str("b").I64(2).I32(1).Raw("ok!").Str("sanityCheck");
    wideMarker.I16(2).Fixed("v2", 10).I16(1).Fixed("en-US", 10).I64(32);
    wideMarker.I32(1).Str("hi").I64(0).I32(5).Raw("Hello").Raw("\x8B\x00"sv).Raw("sanityCheck");
    for (const auto& [what, plain, served] : {std::tuple{"wide key length", wideKey.bytes, true},
                                               std::tuple{"wide marker length", wideMarker.bytes, false}}) {
        const std::vector<std::string> keys = KeysOf(plain);
        ASSERT_FALSE(keys.empty()) << what;
        const std::string expected = Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(plain)); }, keys);
        const Bytes withIndex = StoredIndex::Append(plain);
        EXPECT_EQ(Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(Hidden(withIndex))); }, keys), expected) << what;
        std::vector<bool> indexed;
        EXPECT_EQ(Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(withIndex)); }, keys, &indexed), expected) << what;
        EXPECT_EQ(indexed, std::vector<bool>{served}) << what;
    }
}

TEST(StoredIndex, OnlyVersion2FilesCarryAnIndex) {
    const Bytes version1 = LocTest::File(1, {{"en-US", LocTest::Block({{"hi", "Hello"}})},
                                             {"fr-FR", LocTest::Block({{"hi", "Salut"}, {"bye", "Au revoir"}})}});
    EXPECT_EQ(LocTest::ErrorOf([&] { (void)StoredIndex::Append(version1); }),
              "A version 1 loc file carries no stored index: upgrade it to version 2 first");
    // Saved with an index, it is written as version 2 and served through it.
    const auto file = LocFileUtils::ReadFrom(LocTest::Share(version1));
    for (const char* culture : {"en-US", "fr-FR"}) file->LoadLocale(culture, false);
    const auto saved = LocFileUtils::ReadFrom(LocTest::Share(file->ToBytes(SaveOptions{.withIndex = true})));
    saved->LoadLocale("fr-FR", false);
    EXPECT_TRUE(saved->CurrentLocale()->Data()->ServedByStoredIndex());
    EXPECT_EQ(saved->GetString("bye"), "Au revoir");
}

TEST(StoredIndex, IndexingRefusesANamedBlockThatDoesNotRead) {
    Bytes bytes = LocTest::File(2, {{"en-US", LocTest::Block({{"hi", "Hello"}})}, {"fr-FR", LocTest::Block({{"hi", "Salut"}})}});
    bytes.resize(bytes.size() - 3);  // the second block's marker cut short
    EXPECT_EQ(LocTest::ErrorOf([&] { (void)StoredIndex::Append(bytes); }),
              "Cannot index the loc file: its block at 86 does not read: Unable to read beyond the end of the stream.");
}

// The stored index depends on these values: changing the hash needs a new index version.
TEST(StoredIndex, TheKeyHashIsStable) {
    EXPECT_EQ(Nuvik::Localization::Utils::FastHash(""), 2762682090u);
    EXPECT_EQ(Nuvik::Localization::Utils::FastHash("hi"), 2631345666u);
    EXPECT_EQ(Nuvik::Localization::Utils::FastHash("MENU_LABEL_0042"), 1077256111u);
    EXPECT_EQ(Nuvik::Localization::Utils::FastHash(std::string(300, 'k')), 3004379022u);
}

namespace {

// Where the parts of an indexed file lie: the header and directory, the index header right after them,
// the records, then each block followed by its table's slots.
struct IndexedFile {
    Bytes plain;
    Bytes bytes;
    [[nodiscard]] std::size_t IndexOffset() const { return *StoredIndex::Position(bytes); }
    [[nodiscard]] std::size_t Record(std::size_t i) const { return IndexOffset() + StoredIndex::HeaderSize + i * StoredIndex::RecordSize; }
    [[nodiscard]] std::uint64_t Field(std::size_t at) const {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes.data() + at, 8);
        return value;
    }
    [[nodiscard]] std::size_t MarkerEnd(std::size_t record) const {
        return static_cast<std::size_t>(Field(record + 16) + Field(record + 24) + 12);  // blob start + size + marker
    }
};

IndexedFile TwoLocales() {
    Bytes plain = LocFileUtils::FromKeyValueByLocaleDictionary(
                      {{"en-US", {{"PLAY", "Play"}, {"QUIT", "Quit"}, {"EMPTY", ""}}}, {"fr-FR", {{"PLAY", "Jouer"}, {"QUIT", "Quitter"}}}})
                      ->ToBytes();
    Bytes bytes = StoredIndex::Append(plain);
    return {std::move(plain), std::move(bytes)};
}

}  // namespace

TEST(StoredIndex, ADamagedOrStaleIndexIsNotUsedAndTheFileReadsAsWithoutIt) {
    const IndexedFile sound = TwoLocales();
    const std::size_t index = sound.IndexOffset(), first = sound.Record(0), second = sound.Record(1);
    const std::size_t firstSlots = sound.Field(first + 32), firstBlock = sound.Field(first);
    ASSERT_EQ(index, 14u + 2 * 18);
    ASSERT_EQ(firstBlock, second + StoredIndex::RecordSize) << "the first block follows the records";
    ASSERT_GT(firstSlots, sound.MarkerEnd(first)) << "zero bytes pad the slots to an 8-byte boundary";
    // Each damage: where it lies, whether a walk of the blocks reads it (otherwise the file reads as the
    // plain one), and how many locales may still be served through their tables. Whatever the damage,
    // the file reads as its own bytes walked without the index.
    const struct {
        const char* what;
        std::size_t at;
        bool walkReadsIt;
        std::size_t served;
    } damages[] = {
        {"index magic", index, false, 0},
        {"index version", index + 8, false, 0},
        {"table count", index + 12, false, 0},
        {"index checksum", index + 16, false, 0},
        {"index reserved bytes", index + 20, false, 2},
        {"a record's block offset", first, false, 0},
        {"a record's slot count", first + 12, false, 0},
        {"a record's blob size", first + 24, false, 0},
        {"the second record's slots position", second + 32, false, 0},
        {"a table's slots", firstSlots + 5, false, 1},
        {"the gap before a table's slots", sound.MarkerEnd(first), false, 2},
        {"the header", 1, true, 0},
        {"a directory code", 15, true, 0},
        {"a block offset in the directory", 24, true, 0},
        {"the second block offset in the directory", 42 + 1, true, 0},
        {"the first block's entry count", firstBlock, true, 1},
        {"the first block's marker", sound.MarkerEnd(first) - 3, true, 1},
    };
    const std::vector<std::string> keys = {"PLAY", "QUIT", "EMPTY"};
    const std::string plain = Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(sound.plain)); }, keys);
    for (const auto& damage : damages) {
        Bytes damaged = sound.bytes;
        damaged[damage.at] ^= 0x5A;
        const std::string expected = Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(Hidden(damaged))); }, keys);
        if (!damage.walkReadsIt) {
            EXPECT_EQ(expected, plain) << damage.what;
        }
        std::vector<bool> indexed;
        EXPECT_EQ(Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(damaged)); }, keys, &indexed), expected)
            << damage.what;
        const std::size_t used = static_cast<std::size_t>(std::count(indexed.begin(), indexed.end(), true));
        // Damage to one table or block leaves the other locale served through its own sound table.
        EXPECT_EQ(used, damage.served) << damage.what;
    }
}

TEST(StoredIndex, ADamagedEntryUnderASoundIndexAnswersItsKey) {
    // The first block: count, then PLAY (1 + 4 + 12 bytes), QUIT, EMPTY.
    const IndexedFile sound = TwoLocales();
    const std::size_t block = sound.Field(24);
    const std::size_t play = block + 4, quit = play + 17;
    const struct {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    } damages[] = {
        {"text length past the blob", quit + 5 + 8, {0xFF, 0x00, 0x00, 0x00}},
        {"negative text offset", quit + 5, {0, 0, 0, 0, 0, 0, 0, 0x80}},
        {"key length past the entries", quit, {0x7F}},
    };
    for (const auto& damage : damages) {
        Bytes bytes = sound.bytes;
        std::copy(damage.bytes.begin(), damage.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(damage.at));
        const auto withoutIndex = LocFileUtils::ReadFrom(LocTest::Share(Hidden(bytes)));
        EXPECT_FALSE(LocTest::ErrorOf([&] { withoutIndex->LoadLocale("en-US", false); }).empty())
            << damage.what << ": the walk refuses the block";

        const auto file = LocFileUtils::ReadFrom(LocTest::Share(bytes));
        file->LoadLocale("en-US", false);
        EXPECT_EQ(file->GetString("PLAY"), "Play") << damage.what;
        EXPECT_EQ(file->GetString("QUIT"), "QUIT") << damage.what << ": answered as a missing key";
        EXPECT_FALSE(file->CurrentLocale()->Data()->Contains("QUIT")) << damage.what;
        // Enumerating walks the block, which does not read: the locale then holds nothing.
        EXPECT_TRUE(file->GetKeys().empty()) << damage.what;
        EXPECT_EQ(file->GetString("PLAY"), "PLAY") << damage.what;
        file->LoadLocale("fr-FR", true);
        EXPECT_EQ(file->GetString("QUIT"), "Quitter") << damage.what << ": the other locale is sound";
    }
}
