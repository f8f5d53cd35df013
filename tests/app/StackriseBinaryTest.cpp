// The built `stackrise` binary: its help, its exit status for a bad option, a headless run on the title
// with the automatic game, one that starts a game with the title's start control and plays scripted
// moves through the touch input and writes its last frame as a PNG, the fewest frames, a screenshot that
// cannot be written, its audio capture and its frame-stats line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>

#include "support/RunBinary.h"

namespace {

// One run of the game: its exit status and everything it wrote (standard output, then standard error).
struct Result {
    int status = -1;
    std::string output;
};

// Runs the built game with arguments (fixed here: no user text reaches the shell); launcher as for
// RunBinary.
Result RunGame(const std::string& arguments, const std::string& launcher = "") {
    const TestSupport::BinaryRun run = TestSupport::RunBinary("stackrise", arguments, launcher);
    return {run.status, run.out + run.err};
}

class StackriseBinary : public ::testing::Test {
protected:
    StackriseBinary() {
        std::random_device entropy;
        folder = std::filesystem::temp_directory_path() / ("stackrise-bin-" + std::to_string(entropy()));
        std::filesystem::create_directories(folder);
    }
    ~StackriseBinary() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

TEST_F(StackriseBinary, AnswersHelp) {
    const auto result = RunGame("--help");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("Usage: stackrise"), std::string::npos);
    EXPECT_NE(result.output.find("--screenshot FILE"), std::string::npos);
}

TEST_F(StackriseBinary, RefusesABadOptionWithStatusTwo) {
    const auto result = RunGame("--frames nope");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "stackrise: --frames wants a whole number of 1 or more: nope (see --help)\n");
}

TEST_F(StackriseBinary, PlaysScriptedMovesHeadlessAndWritesTheLastFrame) {
    const auto shot = folder / "last.png";
    const auto result = RunGame("--headless --size 360x640 --frames 400 --moves '0>3,5>2' --data-dir " +
                                  (folder / "data").string() + " --screenshot " + shot.string());
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("stackrise: 400 frames headless at 360x640"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(", game 1, "), std::string::npos) << "the start control started one game\n"
                                                                   << result.output;
    EXPECT_NE(result.output.find("moves 2/2"), std::string::npos) << result.output;
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// The frame budget at its smallest, where the first frame is also the last (and, with --skin, the one
// that loads the profile): each run stops after exactly its frames and writes the picture it was asked for.
TEST_F(StackriseBinary, RunsExactlyTheFewestFramesWithOrWithoutAScreenshotOrASkin) {
    for (const int frames : {1, 2})
        for (const bool shot : {false, true})
            for (const bool skin : {false, true}) {
                const auto picture = folder / ("f" + std::to_string(frames) + (skin ? "-skin" : "") + ".png");
                std::string arguments = "--headless --size 90x160 --frames " + std::to_string(frames) +
                                        " --data-dir " + (folder / "data").string();
                if (shot) arguments += " --screenshot " + picture.string();
                if (skin) arguments += " --skin 1";
                SCOPED_TRACE(arguments);
                // A run that does not stop is ended by timeout(1), which exits 124.
                const auto result = RunGame(arguments, "timeout 30");
                EXPECT_EQ(result.status, 0) << result.output;
                EXPECT_NE(result.output.find("stackrise: " + std::to_string(frames) + " frames headless"),
                          std::string::npos)
                    << result.output;
                EXPECT_EQ(std::filesystem::exists(picture), shot);
            }
}

// A picture that cannot be written is a failed run: status 1, the reason, and a summary that does not
// name the file as written.
TEST_F(StackriseBinary, FailsWhenTheScreenshotCannotBeWritten) {
    std::ofstream(folder / "a-file") << "not a folder";
    const auto target = folder / "a-file" / "x.png";
    const auto result = RunGame("--headless --size 90x160 --frames 2 --data-dir " +
                                  (folder / "data").string() + " --screenshot " + target.string());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("stackrise: --screenshot: saving " + target.string()), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(", no screenshot"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(", screenshot "), std::string::npos) << result.output;
}

TEST_F(StackriseBinary, WithoutMovesTheTitlePlaysItsOwnGame) {
    const auto result =
        RunGame("--headless --size 180x320 --frames 240 --data-dir " + (folder / "data").string());
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("stackrise: 240 frames headless at 180x320"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(", game 0, score "), std::string::npos) << "no game of the player's\n"
                                                                         << result.output;
    EXPECT_EQ(result.output.find("moves"), std::string::npos) << result.output;
}

TEST_F(StackriseBinary, FrameStatsPrintOneLineOfMillisecondsAfterTheSummary) {
    const auto result = RunGame("--headless --size 180x320 --frames 30 --frame-stats --data-dir " +
                                  (folder / "data").string());
    EXPECT_EQ(result.status, 0) << result.output;
    // The figures are this machine's; only the line's shape and its frame count are fixed.
    const std::regex shape(R"(stackrise: 30 frames headless[^\n]*\n)"
                           R"(frame-stats: frames 30, over 16\.7 ms \d+, )"
                           R"(total p50 \d+\.\d p95 \d+\.\d p99 \d+\.\d max \d+\.\d, )"
                           R"(game cpu p50 \d+\.\d\d p99 \d+\.\d\d max \d+\.\d\d\n)");
    EXPECT_TRUE(std::regex_search(result.output, shape)) << result.output;
    EXPECT_EQ(RunGame("--headless --size 180x320 --frames 2 --data-dir " + (folder / "data").string())
                  .output.find("frame-stats"),
              std::string::npos)
        << "only asked for";
}

TEST_F(StackriseBinary, WritesWhatTheMixerPlayedInStepWithTheFrames) {
    const auto wav = folder / "run.wav";
    const auto result = RunGame("--headless --size 180x320 --frames 120 --data-dir " +
                                  (folder / "data").string() + " --audio-out " + wav.string());
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(", audio " + wav.string()), std::string::npos) << result.output;
    constexpr std::uintmax_t kHeader = 44;                  // bytes of a plain PCM WAV header
    constexpr std::uintmax_t kBytesPerFrame = 800 * 2 * 2;  // 48 kHz / 60 fps, stereo, 16-bit
    ASSERT_TRUE(std::filesystem::exists(wav));
    // The loading frame plays too: the capture follows every frame the engine ran.
    EXPECT_EQ(std::filesystem::file_size(wav), kHeader + (1 + 120) * kBytesPerFrame);

    std::ofstream(folder / "a-file") << "not a folder";
    const auto unwritable = RunGame("--headless --frames 1 --data-dir " + (folder / "data").string() +
                                      " --audio-out " + (folder / "a-file" / "x.wav").string());
    EXPECT_EQ(unwritable.status, 1) << unwritable.output;
    EXPECT_NE(unwritable.output.find("stackrise: --audio-out: "), std::string::npos) << unwritable.output;
}

TEST_F(StackriseBinary, AppliesTheSkinNumberAndRefusesOneOutsideTheSkins) {
    const std::string data = " --data-dir " + (folder / "data").string();
    const auto shot = folder / "skin.png";
    const auto picked =
        RunGame("--headless --size 180x320 --frames 3 --skin 3" + data + " --screenshot " + shot.string());
    EXPECT_EQ(picked.status, 0) << picked.output;
    EXPECT_NE(picked.output.find("stackrise: 3 frames headless"), std::string::npos) << picked.output;
    EXPECT_TRUE(std::filesystem::exists(shot));

    const auto outside = RunGame("--headless --skin 4" + data);
    EXPECT_EQ(outside.status, 2);
    EXPECT_NE(outside.output.find("stackrise: --skin: 4 is not a skin number (0 to 3)"), std::string::npos)
        << outside.output;
    EXPECT_EQ(RunGame("--skin -1").status, 2);
}

}  // namespace
