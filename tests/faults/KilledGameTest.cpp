// The game binary killed (SIGKILL) at random moments of a counted game played through its touch input:
// while it starts, plays, and saves the profile on its way out (a SIGTERM asks it to quit, which saves,
// and the SIGKILL follows a few milliseconds later, often inside that save). Whatever the moment, the
// next start finds the profile, its statistics and its unlocks at least as they were: at most the game
// in progress is lost, and nothing is ever set aside as unreadable. Seeded moments, a bounded number of
// rounds on one data folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "faults/StoredProfile.h"
#include "support/GameWorldFixture.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kRounds = 12;
constexpr std::uint32_t kSeed = 1224;
constexpr int kFrames = 1200;         // frames of one run: about 3 s here at the small size
constexpr int kLongestWaitMs = 3500;  // a kill drawn later than the run's end finds it exited
constexpr int kQuitGraceMs = 25;      // longest wait between the quit request and the kill
// Moves of the counted game the start control begins; each ends a turn, so the statistics move.
constexpr const char* kMoves = "0>1,2>3,4>5,6>5,1>2,3>0,5>6,2>4,0>1,2>3,4>5,6>5";

// The game started headless on folder, its output thrown away; returns its process id.
pid_t StartGame(const fs::path& folder) {
    return TestSupport::StartBinary(
        "stackrise", {"--headless", "--size", "180x320", "--frames", std::to_string(kFrames), "--moves",
                      kMoves, "--data-dir", folder.string()});
}

using KilledGame = TestSupport::GameWorldFixture;

TEST_F(KilledGame, LosesAtMostTheGameInProgress) {
    FaultTests::WriteProfile(folder, FaultTests::SeasonedProfile());
    Stackrise::PlayerData before = FaultTests::SeasonedProfile();
    std::mt19937 random(kSeed);
    int finished = 0;  // runs that ended with status 0 before the kill (by themselves or on the quit request)
    int progressed = 0;  // rounds after which the stored statistics had moved on
    for (int round = 0; round < kRounds; ++round) {
        const int waitMs = std::uniform_int_distribution<int>(0, kLongestWaitMs)(random);
        const bool quitFirst = round % 2 == 1;  // odd rounds ask to quit first and kill during the save
        const int graceMs = std::uniform_int_distribution<int>(0, kQuitGraceMs)(random);
        const std::string context = "round " + std::to_string(round) + ", kill after " +
                                    std::to_string(waitMs) + " ms" +
                                    (quitFirst ? ", quit " + std::to_string(graceMs) + " ms before" : "");

        const pid_t game = StartGame(folder);
        ASSERT_GT(game, 0) << context;
        std::this_thread::sleep_for(milliseconds(waitMs));
        if (quitFirst) {
            ::kill(game, SIGTERM);
            std::this_thread::sleep_for(milliseconds(graceMs));
        }
        ::kill(game, SIGKILL);  // harmless when it has already exited: it is not reaped yet
        finished += TestSupport::WaitForBinary(game) == 0;

        const auto after = FaultTests::ReadProfile(folder);
        ASSERT_TRUE(after.has_value()) << context << ": the profile is gone";
        FaultTests::ExpectNothingLost(before, *after, context);
        EXPECT_TRUE(FaultTests::RescuedFiles(folder).empty()) << context;
        progressed += after->statsData.totalLines > before.statsData.totalLines;
        before = *after;
    }
    RecordProperty("finished", finished);
    RecordProperty("progressed", progressed);
}

}  // namespace
