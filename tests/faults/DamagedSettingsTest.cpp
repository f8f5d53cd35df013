// A saved settings database damaged on disk (bits flipped, runs of bytes overwritten, a page zeroed, the
// header wiped, the file cut short or grown, a stray journal beside it), then opened, loaded and saved
// again as the game does at its next start and pause: the old profile's text must still be somewhere in
// the data folder, in the database itself or in a rescued copy. A damage that overwrote the text itself
// could leave nothing to keep, so every damage here spares the text's own bytes. 100 damages, seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/DataCenter.h"
#include "game/PlayerData.h"
#include "platform/core/DataFolder.h"
#include "platform/core/StoredSettings.h"
#include "support/GameWorldFixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;
using Stackrise::DataCenter;

constexpr int kDamages = 100;
constexpr std::uint32_t kSeed = 20261224;
constexpr std::size_t kPage = 4096;  // SQLite's default page size, the unit of a zeroed page

Bytes ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// True when some file under folder holds text.
bool FolderHolds(const fs::path& folder, const std::string& text) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const Bytes bytes = ReadBytes(entry.path());
        if (std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end()) return true;
    }
    return false;
}

// The ways a file gets damaged, each kept clear of the bytes [textBegin, textEnd).
enum class Damage { FlippedBits, OverwrittenRun, ZeroedPage, WipedHeader, CutShort, Grown, StrayJournal };
constexpr Damage kDamageKinds[] = {Damage::FlippedBits, Damage::OverwrittenRun, Damage::ZeroedPage,
                                   Damage::WipedHeader, Damage::CutShort,       Damage::Grown,
                                   Damage::StrayJournal};

const char* Name(Damage damage) {
    switch (damage) {
        case Damage::FlippedBits:
            return "flipped bits";
        case Damage::OverwrittenRun:
            return "overwritten run";
        case Damage::ZeroedPage:
            return "zeroed page";
        case Damage::WipedHeader:
            return "wiped header";
        case Damage::CutShort:
            return "cut short";
        case Damage::Grown:
            return "grown";
        case Damage::StrayJournal:
            return "stray journal";
    }
    return "?";
}

class Damager {
public:
    Damager(std::mt19937& random, std::size_t textBegin, std::size_t textEnd)
        : _random(random), _textBegin(textBegin), _textEnd(textEnd) {}

    // Damages database (and, for a stray journal, the file beside it) in the given way.
    void Apply(Damage damage, const fs::path& database) {
        Bytes bytes = ReadBytes(database);
        switch (damage) {
            case Damage::FlippedBits:
                for (int n = Between(1, 8); n > 0; --n)
                    bytes[Offset(bytes.size(), 1)] ^= char(1 << Between(0, 7));
                break;
            case Damage::OverwrittenRun: {
                const std::size_t length = std::size_t(Between(1, 512));
                const std::size_t at = Offset(bytes.size(), length);
                for (std::size_t i = 0; i < length; ++i) bytes[at + i] = char(Between(0, 255));
                break;
            }
            case Damage::ZeroedPage: {
                const std::size_t pages = bytes.size() / kPage;
                std::vector<std::size_t> spared;  // pages clear of the text
                for (std::size_t p = 0; p < pages; ++p)
                    if (!Overlaps(p * kPage, kPage)) spared.push_back(p);
                if (spared.empty()) break;
                const std::size_t page = spared[std::size_t(Between(0, int(spared.size()) - 1))];
                std::fill_n(bytes.begin() + std::ptrdiff_t(page * kPage), kPage, '\0');
                break;
            }
            case Damage::WipedHeader:
                for (std::size_t i = 0; i < std::min<std::size_t>(100, _textBegin); ++i)
                    bytes[i] = char(Between(0, 255));
                break;
            case Damage::CutShort:
                if (_textEnd < bytes.size())
                    bytes.resize(std::size_t(Between(int(_textEnd), int(bytes.size()) - 1)));
                break;
            case Damage::Grown:
                for (int n = Between(1, 3 * int(kPage)); n > 0; --n) bytes.push_back(char(Between(0, 255)));
                break;
            case Damage::StrayJournal: {
                Bytes journal(std::size_t(Between(1, 2 * int(kPage))));
                for (char& byte : journal) byte = char(Between(0, 255));
                WriteBytes(fs::path(database.string() + "-journal"), journal);
                break;
            }
        }
        WriteBytes(database, bytes);
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

    [[nodiscard]] bool Overlaps(std::size_t at, std::size_t length) const {
        return at < _textEnd && _textBegin < at + length;
    }

    // A random start of a run of length bytes inside size that spares the text.
    std::size_t Offset(std::size_t size, std::size_t length) {
        for (;;) {
            const std::size_t at = std::size_t(Between(0, int(size - length)));
            if (!Overlaps(at, length)) return at;
        }
    }

    std::mt19937& _random;
    std::size_t _textBegin;
    std::size_t _textEnd;
};

class DamagedSettings : public TestSupport::GameWorldFixture {
protected:
    // Opens round's own folder as the game's store and data folder.
    static void UseFolder(const fs::path& round) {
        fs::create_directories(round);
        Platform::DataFolder::SetRoot(round);
        Platform::StoredSettings::Open(round);
    }

    // A profile with something to lose, saved by the game's own path; returns its stored text.
    static std::string SaveProfile(int round) {
        DataCenter::LoadPlayerData();
        auto profile = DataCenter::PlayerData();
        profile->unlockedSkins = 3;
        profile->unlockedReplays = 2;
        profile->currentRewardProgress = 17;
        profile->statsData.highScore = 4000 + round;
        profile->statsData.totalGames = 40 + round;
        profile->statsData.lastScores = {310, 2870, 4000 + round};
        DataCenter::SavePlayerData();
        return Platform::StoredSettings::GetString(DataCenter::kPlayerDataKey);
    }

    // What the next start of the game does with the folder: open, load the profile, save it.
    static void StartAndSave(const fs::path& round) {
        DataCenter::ResetData();
        UseFolder(round);
        DataCenter::LoadPlayerData();
        DataCenter::SavePlayerData();
        Platform::StoredSettings::Close();
    }
};

TEST_F(DamagedSettings, EveryDamageLeavesTheOldProfileTextInTheDataFolder) {
    std::mt19937 random(kSeed);
    int rescued = 0;  // rounds whose database was moved aside as corrupt
    for (int round = 0; round < kDamages; ++round) {
        const fs::path roundFolder = folder / ("round-" + std::to_string(round));
        UseFolder(roundFolder);
        const std::string text = SaveProfile(round);
        const fs::path database = Platform::StoredSettings::FilePath();
        Platform::StoredSettings::Close();

        const Bytes saved = ReadBytes(database);
        const auto found = std::search(saved.begin(), saved.end(), text.begin(), text.end());
        ASSERT_NE(found, saved.end()) << "the saved database holds the profile text as it is";
        const std::size_t textBegin = std::size_t(found - saved.begin());
        Damager damager(random, textBegin, textBegin + text.size());
        const Damage damage = kDamageKinds[round % std::size(kDamageKinds)];
        damager.Apply(damage, database);

        StartAndSave(roundFolder);
        EXPECT_TRUE(FolderHolds(roundFolder, text)) << "round " << round << ", " << Name(damage);
        rescued += fs::exists(roundFolder / (std::string(Platform::StoredSettings::FileName) + ".corrupt-1"));
    }
    // The damages reach the store's corruption handling, not only bytes it never reads.
    EXPECT_GT(rescued, 0);
    RecordProperty("rescued", rescued);
}

}  // namespace
