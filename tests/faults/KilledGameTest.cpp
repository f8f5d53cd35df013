// The game binary killed (SIGKILL) at random moments of a counted game played through its touch input:
// in the middle of the game, at any moment or during the save on its way out (a SIGTERM asks it to quit,
// which saves, and the SIGKILL follows a few milliseconds later); and around the save at the game's end
// (its clock runs out inside the run). Whatever the moment, the next start finds the profile, its
// statistics and its unlocks at least as they were: at most the game in progress is lost, and nothing
// is ever set aside as unreadable. A run to the end, not killed, gives the run's length and shows that
// the game's end is saved. Seeded moments, a bounded number of rounds on one data folder per test.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "faults/StoredProfile.h"
#include "support/GameWorldFixture.h"
#include "support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSeed = 1224;
constexpr int kQuitGraceMs = 25;  // longest wait between the quit request and the kill
// Moves of the counted game the start control begins; each ends a turn, so the statistics move.
constexpr const char* kMoves = "0>1,2>3,4>5,6>5,1>2,3>0,5>6,2>4,0>1,2>3,4>5,6>5";

// Runs that stop in the middle of the game: 1 200 frames, about 1 s here at the smallest size.
constexpr int kShortFrames = 1200;
constexpr int kShortRounds = 12;  // half killed at any moment, half during the quit's save
// Runs through the game's end: its 120 s clock (7 200 frames) runs out near the end of the run, so the
// game's end is saved, and the run then quits, saving again. About 5 s here.
constexpr int kWholeFrames = 7500;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kEndRounds = 1;  // the game runs about ten times slower under AddressSanitizer
#else
constexpr int kEndRounds = 3;
#endif

// The game started headless on folder with a frame budget, its output thrown away; its process id.
pid_t StartGame(const fs::path& folder, int frames) {
    return TestSupport::StartBinary(
        "stackrise", {"--headless", "--size", "72x128", "--frames", std::to_string(frames), "--moves", kMoves,
                      "--data-dir", folder.string()});
}

class KilledGame : public TestSupport::GameWorldFixture {
protected:
    KilledGame() {
        FaultTests::WriteProfile(folder, FaultTests::SeasonedProfile());
        before = FaultTests::SeasonedProfile();
    }

    // One run killed waitMs after its start (a quit request graceMs before, when asked); then the profile
    // must hold everything it held before the run.
    void KillAndCheck(int frames, int waitMs, bool quitFirst, int graceMs, const std::string& context) {
        const pid_t game = StartGame(folder, frames);
        ASSERT_GT(game, 0) << context;
        std::this_thread::sleep_for(milliseconds(waitMs));
        if (quitFirst) {
            ::kill(game, SIGTERM);
            std::this_thread::sleep_for(milliseconds(graceMs));
        }
        ::kill(game, SIGKILL);  // harmless when it has already exited: it is not reaped yet
        (void)TestSupport::WaitForBinary(game);

        const auto after = FaultTests::ReadProfile(folder);
        ASSERT_TRUE(after.has_value()) << context << ": the profile is gone";
        FaultTests::ExpectNothingLost(before, *after, context);
        EXPECT_TRUE(FaultTests::RescuedFiles(folder).empty()) << context;
        gamesSaved += after->statsData.totalGames > before.statsData.totalGames;
        before = *after;
    }

    Stackrise::PlayerData before;
    int gamesSaved = 0;  // killed runs whose game's end reached the disk before the kill
};

TEST_F(KilledGame, InTheMiddleOfTheGameLosesAtMostThatGame) {
    std::mt19937 random(kSeed);
    for (int round = 0; round < kShortRounds; ++round) {
        const bool quitFirst = round % 2 == 1;
        // A wait past the run's end (about 1 s) finds it exited, its quit saved.
        const int waitMs = std::uniform_int_distribution<int>(0, 1200)(random);
        const int graceMs = std::uniform_int_distribution<int>(0, kQuitGraceMs)(random);
        KillAndCheck(kShortFrames, waitMs, quitFirst, graceMs,
                     "round " + std::to_string(round) + ", kill after " + std::to_string(waitMs) + " ms" +
                         (quitFirst ? ", quit " + std::to_string(graceMs) + " ms before" : ""));
    }
}

TEST_F(KilledGame, AroundTheGamesEndLosesNothingSaved) {
    // The run to its end: its length, and the game's end saved with the rest.
    const auto started = Clock::now();
    const pid_t whole = StartGame(folder, kWholeFrames);
    ASSERT_GT(whole, 0);
    ASSERT_EQ(TestSupport::WaitForBinary(whole), 0);
    const int runMs = int(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count());
    const auto ended = FaultTests::ReadProfile(folder);
    ASSERT_TRUE(ended.has_value());
    FaultTests::ExpectNothingLost(before, *ended, "the run to its end");
    EXPECT_EQ(ended->statsData.totalGames, before.statsData.totalGames + 1) << "the game's end is saved";
    before = *ended;

    // The clock runs out about 96 % of the way through the frames: kills fall in the last eighth.
    std::mt19937 random(kSeed + 1);
    for (int round = 0; round < kEndRounds; ++round) {
        const int waitMs = std::uniform_int_distribution<int>(runMs * 88 / 100, runMs)(random);
        KillAndCheck(kWholeFrames, waitMs, false, 0,
                     "round " + std::to_string(round) + ", kill after " + std::to_string(waitMs) + " ms of " +
                         std::to_string(runMs));
    }
    RecordProperty("runMs", runMs);
    RecordProperty("gamesSaved", gamesSaved);
}

}  // namespace
