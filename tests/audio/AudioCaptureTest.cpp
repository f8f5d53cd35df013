// WAV writing and the offline capture of the mixer: files read back as written, the capture keeps step
// with the game's frames, streams the same samples it keeps, and an effect is heard from the frame it
// was played in.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "audio/SoundFixture.h"
#include "platform/core/Time.h"
#include "platform/core/audio/AudioCapture.h"
#include "platform/core/audio/WavFile.h"

namespace AudioTests {
namespace {

using Platform::AudioCapture;
using Platform::WavEncoding;
using Platform::WavFile;

constexpr float kPcm16Step = 1.0f / 32767.0f;  // one 16-bit step of full scale

TEST(WavFile, WritesFilesThatReadBackAsWritten) {
    // Ten values make five stereo frames. The first six lie within full scale, the next two exceed
    // it, then comes a NaN, and the last value completes the fifth frame. The checks below pick
    // samples by index, so a change in the order here has to be carried through to them.
    const std::vector<float> samples{
        0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 1.5f, -2.0f, std::numeric_limits<float>::quiet_NaN(), 0.125f};
    const Platform::AudioFormat stereo{22050, 2};
    struct Case {
        WavEncoding encoding;
        // Largest error allowed per sample. Zero for Float32 demands an exact round trip, while
        // Pcm16 may be off by one quantisation step.
        float tolerance;
        // True when values beyond ±1 survive: Float32 gives back 1.5 and -2.0, Pcm16 clamps them
        // to 1.0 and -1.0.
        bool keepsOverload;
    };
    for (const Case c :
         {Case{WavEncoding::Pcm16, kPcm16Step, false}, Case{WavEncoding::Float32, 0.0f, true}}) {
        const auto bytes = WavFile::Encode(samples, stereo, c.encoding);
        EXPECT_EQ(bytes.size(), WavFile::HeaderBytes + samples.size() * WavFile::BytesPerSample(c.encoding));
        // Decoding into the same rate and channel count as was encoded keeps the samples
        // comparable index by index.
        const auto clip = Platform::AudioClip::FromWav(bytes, "round", stereo);
        ASSERT_EQ(clip->Samples().size(), samples.size());
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(clip->Samples()[i], samples[i], c.tolerance) << i;
        EXPECT_NEAR(clip->Samples()[6], c.keepsOverload ? 1.5f : 1.0f, c.tolerance) << "beyond full scale";
        EXPECT_NEAR(clip->Samples()[7], c.keepsOverload ? -2.0f : -1.0f, c.tolerance);
        EXPECT_EQ(clip->Samples()[8], 0.0f) << "not-a-number is silence";
    }
    // Ten samples do not divide into three-channel frames (one is left over), and Encode refuses a
    // partial frame.
    EXPECT_THROW((void)WavFile::Encode(samples, {48000, 3}), std::invalid_argument)
        << "10 samples, 3 channels";
}

TEST_F(SoundTest, WrittenFilesReportTheirHeaderAndBadPathsThrow) {
    const std::vector<float> mono(4800, 0.25f);
    const auto path = folder / "made" / "here.wav";  // missing folders are created
    WavFile::Write(path, mono, {48000, 1}, WavEncoding::Float32);
    const auto info = WavFile::ReadInfo(path);
    EXPECT_EQ(info.format, (Platform::AudioFormat{48000, 1}));
    EXPECT_EQ(info.encoding, WavEncoding::Float32);
    EXPECT_EQ(info.frames, 4800);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadInfo opens it. The file also serves below as a path component that cannot be a folder.
    std::ofstream(folder / "text.wav") << "not a wave";
    EXPECT_THROW((void)WavFile::ReadInfo(folder / "text.wav"), std::runtime_error);
    EXPECT_THROW(WavFile::Write(folder / "text.wav" / "under-a-file.wav", mono, {48000, 1}),
                 std::runtime_error);
}

TEST_F(SoundTest, TheCaptureKeepsStepWithTheFramesAndStreamsWhatItKeeps) {
    const auto path = folder / "capture.wav";
    AudioCapture capture(mixer);
    capture.StreamTo(path);
    manager->PlayMusic(Swell(440, 2.0, 0.5f, 0.5f));
    // The total must be 120 x 800 = 96000 audio frames. Dropping a fraction in each step, say 799
    // instead of 800, would end at 95880.
    for (int frame = 0; frame < 120; ++frame) capture.Advance(Platform::Time::HeadlessFrameStep);
    EXPECT_EQ(capture.Frames(), 2 * kRate)
        << "120 frames of 1/60 s are two seconds, no frame lost to rounding";

    const auto levels = capture.Levels();
    EXPECT_NEAR(levels.peak, 0.5f, 0.01f);
    // A steady sine with peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354, or roughly -9.0 dBFS.
    EXPECT_NEAR(levels.RmsDbfs(), Decibels(0.5f / std::sqrt(2.0f)), 0.1f);

    // The file is read back only once the capture has finished, so its header can be held against
    // the full frame count.
    capture.Finish();
    const auto info = WavFile::ReadInfo(path);
    EXPECT_EQ(info.frames, capture.Frames());
    EXPECT_EQ(info.format, (Platform::AudioFormat{kRate, 2}));
    const auto streamed = Platform::AudioClip::LoadWav(path, {kRate, 2});
    ASSERT_EQ(streamed->Samples().size(), capture.Samples().size());
    float worst = 0.0f;
    for (std::size_t i = 0; i < capture.Samples().size(); ++i)
        worst = std::max(worst, std::fabs(streamed->Samples()[i] - capture.Samples()[i]));
    // The kept samples are floats and the file is allowed one 16-bit step of rounding against
    // them.
    EXPECT_LE(worst, kPcm16Step);

    capture.Render(100);  // after Finish: still measured and kept, no longer written
    EXPECT_EQ(WavFile::ReadInfo(path).frames, info.frames);
    EXPECT_THROW(capture.StreamTo(folder / "capture.wav" / "x.wav"), std::runtime_error);
}

TEST_F(SoundTest, AnEffectIsHeardFromTheFrameItWasPlayedIn) {
    constexpr int kPlayFrame = 30;
    constexpr int kFramesPerStep = kRate / 60;  // 800 audio frames per game frame
    AudioCapture capture(mixer);
    for (int frame = 0; frame < 60; ++frame) {
        // The effect starts before this frame's Advance. With the two swapped, frame 30 would be
        // rendered without it and the check of that frame would find silence.
        if (frame == kPlayFrame) manager->PlaySingle(Swell(1000, 0.2, 0.3f, 0.3f));
        capture.Advance(Platform::Time::HeadlessFrameStep);
    }
    // 30 x 800 = 24000, the first audio frame that may carry the effect.
    const std::int64_t start = kPlayFrame * kFramesPerStep;
    EXPECT_EQ(capture.Levels(0, start).peak, 0.0f) << "silent before";
    EXPECT_GT(capture.Levels(start, start + kFramesPerStep).peak, 0.1f) << "heard within its frame";
    // The effect lasts 0.2 s, which is 12 game frames, so it ends by 33600. Checking from the
    // 13th, at 34400, leaves one game frame of slack.
    EXPECT_EQ(capture.Levels(start + 13 * kFramesPerStep, capture.Frames()).peak, 0.0f) << "over after 0.2 s";
}

}  // namespace
}  // namespace AudioTests
