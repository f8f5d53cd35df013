// Loc files opened from their path: the file is mapped and a locale's block read in place when it
// becomes current. Whatever the bytes, that gives exactly what reading the same bytes from memory gives
// (the same texts, or the same error), and the path's own failures keep their texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "LocTestBytes.h"
#include "localization/data/LocFileUtils.h"

using namespace Nuvik::Localization::Data;
using LocTest::Bytes;
using LocTest::ErrorOf;
namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every locale of an opened file as "[culture]" then "key : text" lines, or the error of its block;
// the opening error alone when the file does not open.
std::string Everything(const std::function<std::unique_ptr<LocFile>()>& open) {
    std::unique_ptr<LocFile> file;
    try {
        file = open();
    } catch (const std::exception& error) {
        return std::string("open: ") + error.what();
    }
    std::vector<CultureDefinition> cultures;
    file->GetLocaleMap().ForEach([&](const CultureDefinition& c, const auto&) { cultures.push_back(c); });
    std::string out;
    for (const CultureDefinition& culture : cultures) {
        out += "[" + culture.Name() + "]\n";
        try {
            file->LoadLocale(culture, true);
            out += file->CurrentLocale()->Data()->OutputEntries();
        } catch (const std::exception& error) {
            out += std::string("error: ") + error.what() + "\n";
        }
    }
    return out;
}

// Files worth reading both ways: well-formed ones of each version, and every damaged block placed
// second, after a sound locale that must still read.
std::vector<std::pair<std::string, Bytes>> Samples() {
    KeyValuePairs longKeys;
    for (const std::size_t length : {16u, 17u, 128u, 300u}) longKeys.emplace_back(std::string(length, 'k'), "text");
    std::vector<std::pair<std::string, Bytes>> samples = {
        {"worked example", LocTest::WorkedExample()},
        {"version 1", LocTest::File(1, {{"en-US", LocTest::Block({{"hi", "Hello"}})},
                                        {"fr-FR", LocTest::Block({{"hi", "Salut"}, {"bye", "Au revoir"}})}})},
        {"built", LocFileUtils::FromKeyValueByLocaleDictionary(
                      {{"fr-FR", {{"PLAY", "Jouer"}, {"EMPTY", ""}, {"ACCENTS", "Déjà vu, «ça»"}}}, {"en-US", longKeys}})
                      ->ToBytes()},
        {"ill-formed UTF-8", LocTest::File(2, {{"en-US", LocTest::Block({{"k\xFF", "a\xC3(b"}})}})},
        {"repeated key", LocTest::File(2, {{"en-US", LocTest::Block({{"k", "first"}, {"k", "second"}})}})},
        {"empty", {}},
        {"truncated header", {2, 0, 'v'}},
    };
    for (const LocTest::DamagedBlock& damaged : LocTest::DamagedBlocks())
        samples.emplace_back(damaged.what, LocTest::File(2, {{"en-US", LocTest::Block({{"hi", "Hello"}})},
                                                             {"fr-FR", damaged.block}}));
    return samples;
}

}  // namespace

TEST(LocFileFromPath, ReadsExactlyWhatTheSameBytesReadFromMemory) {
    const fs::path path = LocTest::TempFolder("path-reads") / "file.bytes";
    for (const auto& [what, bytes] : Samples()) {
        WriteBytes(path, bytes);
        const std::string fromPath = Everything([&] { return LocFileUtils::ReadFrom(path.string()); });
        // Memory refuses an empty buffer outright; the same empty file read as a stream ends at once.
        const std::string fromMemory =
            bytes.empty() ? "open: Unable to read beyond the end of the stream."
                          : Everything([&] { return LocFileUtils::ReadFrom(LocTest::Share(bytes)); });
        EXPECT_EQ(fromPath, fromMemory) << what;
        EXPECT_NE(fromPath.find(bytes.empty() || what == "truncated header" ? "open: " : "["), std::string::npos) << what;
    }
    // A damaged locale leaves the sound one readable, and the damage reported with the reader's text.
    const std::string damaged = Everything([&] { return LocFileUtils::ReadFrom(path.string()); });
    EXPECT_EQ(damaged, "[en-US]\nhi : Hello\n[fr-FR]\nerror: Unable to read beyond the end of the stream.\n");
}

TEST(LocFileFromPath, ABlockReadFromThePathAloneMatchesTheFieldByFieldReader) {
    const fs::path path = LocTest::TempFolder("path-blocks") / "file.bytes";
    for (const auto& [what, bytes] : Samples()) {
        if (bytes.size() < 32) continue;  // no directory to take a block from
        WriteBytes(path, bytes);
        const auto file = LocFileUtils::ReadFrom(LocTest::Share(bytes));
        file->GetLocaleMap().ForEach([&](const CultureDefinition& culture, const std::unique_ptr<Locale>& locale) {
            const auto text = [](auto read) {
                try {
                    return read()->OutputEntries();
                } catch (const std::exception& error) {
                    return std::string("error: ") + error.what();
                }
            };
            ByteReader stream(bytes);
            EXPECT_EQ(text([&] { return LocaleDataUtils::ReadFrom(path.string(), locale->Definition()); }),
                      text([&] { return LocaleDataUtils::ReadFromStream(stream, locale->Definition()); }))
                << what << " " << culture.Name();
        });
    }
}

TEST(LocFileFromPath, PathsThatNameNoLocFileKeepTheirErrors) {
    const fs::path folder = LocTest::TempFolder("path-errors");
    EXPECT_EQ(ErrorOf([&] { (void)LocFileUtils::ReadFrom((folder / "none").string()); }),
              "Could not find file '" + (folder / "none").string() + "'.");
    EXPECT_EQ(ErrorOf([&] { (void)LocFileUtils::ReadFrom(folder.string()); }),
              "Access to the path '" + folder.string() + "' is denied.");
    // A FIFO is refused at once rather than waited on for a writer.
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { (void)LocFileUtils::ReadFrom(fifo.string()); }), "Could not read file '" + fifo.string() + "'.");
    if (::geteuid() != 0) {  // root reads whatever the mode says
        const fs::path locked = folder / "locked.bytes";
        WriteBytes(locked, LocTest::WorkedExample());
        fs::permissions(locked, fs::perms::none);
        EXPECT_EQ(ErrorOf([&] { (void)LocFileUtils::ReadFrom(locked.string()); }),
                  "Could not open file '" + locked.string() + "'.");
    }
}

TEST(LocFileFromPath, TablesOutliveTheirFileAndAFileReplacedByRenaming) {
    const fs::path folder = LocTest::TempFolder("path-lifetime");
    const fs::path path = folder / "file.bytes";
    WriteBytes(path, LocTest::WorkedExample());
    auto file = LocFileUtils::ReadFrom(path.string());
    file->LoadLocale("en-US", true);

    // The tools write a new file and rename it over the old one: the mapping keeps the old bytes.
    WriteBytes(folder / "new.bytes", LocTest::File(2, {{"en-US", LocTest::Block({{"hi", "Howdy"}})}}));
    fs::rename(folder / "new.bytes", path);
    EXPECT_EQ(file->GetString("hi"), "Hello");

    // A table taken out of its file keeps the mapping alive after the file is gone.
    std::unique_ptr<LocaleData> table = file->CurrentLocale()->TakeData();
    file.reset();
    EXPECT_EQ(table->GetString("hi"), "Hello");
    auto reopened = LocFileUtils::ReadFrom(path.string());
    reopened->LoadLocale("en-US", true);
    EXPECT_EQ(reopened->GetString("hi"), "Howdy");
}

namespace {

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

}  // namespace

TEST(LocFileFromPath, TheFileStaysOpenExactlyAsLongAsItsBytesAreMapped) {
    if (!fs::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd to count descriptors in";
    const fs::path folder = LocTest::TempFolder("path-descriptors");
    const fs::path path = folder / "file.bytes";
    WriteBytes(path, LocTest::WorkedExample());
    WriteBytes(folder / "empty.bytes", {});
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::size_t before = OpenDescriptors();

    auto file = LocFileUtils::ReadFrom(path.string());
    file->LoadLocale("en-US", true);
    EXPECT_EQ(OpenDescriptors(), before + 1);
    std::unique_ptr<LocaleData> table = file->CurrentLocale()->TakeData();
    file.reset();
    EXPECT_EQ(OpenDescriptors(), before + 1) << "the table still maps the file";
    EXPECT_EQ(table->GetString("hi"), "Hello");
    table.reset();
    EXPECT_EQ(OpenDescriptors(), before);

    // Nothing is kept open by a file that does not open, nor by an empty one (nothing mapped).
    for (const fs::path& failing : {folder / "none", folder, fifo, folder / "empty.bytes"}) {
        try {
            (void)LocFileUtils::ReadFrom(failing.string());
        } catch (const std::exception&) {
        }
        EXPECT_EQ(OpenDescriptors(), before) << failing;
    }
}
