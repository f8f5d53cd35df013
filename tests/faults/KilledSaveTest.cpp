// The settings store killed (SIGKILL) in the middle of its saves: a child process saves the profile over
// and over, one more game each time, and is killed after a seeded random wait, most often inside a
// transaction. The database must then open without being set aside, hold a whole profile, and never go
// back to an older one than the last reading showed; a journal the kill left behind is rolled back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "faults/StoredProfile.h"
#include "game/DataCenter.h"
#include "platform/core/StoredSettings.h"
#include "support/GameWorldFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 60;
constexpr std::uint32_t kSeed = 4711;
constexpr int kLongestWaitUs = 30000;

// The child's whole life: saves of the profile, one more game each, until it is killed.
[[noreturn]] void SaveForEver(const fs::path& folder, Stackrise::PlayerData profile) {
    Platform::StoredSettings::Open(folder);
    for (;;) {
        ++profile.statsData.totalGames;
        profile.statsData.lastScores.push_back(profile.statsData.totalGames);
        if (profile.statsData.lastScores.size() > Stackrise::StatsData::kMaxLastScores)
            profile.statsData.lastScores.erase(profile.statsData.lastScores.begin());
        Platform::StoredSettings::SetString(Stackrise::DataCenter::kPlayerDataKey, profile.ToJson());
        if (!Platform::StoredSettings::Save()) ::_exit(1);
    }
}

using KilledSave = TestSupport::GameWorldFixture;

TEST_F(KilledSave, LeavesTheLastWholeProfile) {
    Platform::StoredSettings::Close();  // the child opens the folder; the test reads it between kills
    FaultTests::WriteProfile(folder, FaultTests::SeasonedProfile());
    Stackrise::PlayerData before = FaultTests::SeasonedProfile();
    std::mt19937 random(kSeed);
    int journals = 0;  // kills that left a transaction's journal behind
    for (int kill = 0; kill < kKills; ++kill) {
        const int waitUs = std::uniform_int_distribution<int>(0, kLongestWaitUs)(random);
        const std::string context =
            "kill " + std::to_string(kill) + " after " + std::to_string(waitUs) + " us";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForEver(folder, before);
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs));
        ::kill(child, SIGKILL);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << context << ": the child stopped saving by itself";
        journals += fs::exists(folder / (std::string(Platform::StoredSettings::FileName) + "-journal"));

        const auto after = FaultTests::ReadProfile(folder);
        ASSERT_TRUE(after.has_value()) << context << ": no whole profile";
        FaultTests::ExpectNothingLost(before, *after, context);
        EXPECT_TRUE(FaultTests::RescuedFiles(folder).empty()) << context;
        before = *after;
    }
    RecordProperty("journals", journals);
}

}  // namespace
