// The generated clips as the game loads them from <build>/resources/sounds/: every role is there, the
// effects are short, start at once, end on zero and leave headroom; the music loop is long enough, joins
// its end to its start without a jump, and stays music under the hidden view's low-pass; a busy mix of
// music and effects stays below clipping; and what the clips hold in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/GameSounds.h"
#include "audio/SoundFixture.h"
#include "audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/audio/AudioCapture.h"
#include "platform/core/audio/WavFile.h"

namespace AudioTests {
namespace {

using Stackrise::GameSounds;
using Stackrise::SoundLibrary;

const std::filesystem::path kSounds = std::filesystem::path(STACKRISE_BINARY_DIR) / "resources" / "sounds";

constexpr double kShortestEffect = 0.050;  // s
constexpr double kLongestEffect = 0.400;   // s
constexpr float kEffectPeakLimitDbfs = -3.0f;
constexpr double kOnsetWithin = 0.005;        // s: an effect is heard this soon after it starts
constexpr float kOnsetLevel = 0.1f;           // of the clip's peak
constexpr double kShortestMusic = 60.0;       // s
constexpr float kMutedMusicMaxLossDb = 6.0f;  // dB: the most the 750 Hz low-pass may take from the music
constexpr float kMutedBrightnessMinLossDb = 20.0f;  // dB: the least it must take from above 3 kHz

// The part above 3 kHz of interleaved stereo: the left channel through four two-pole high-passes (48 dB
// per octave, so the strong notes below the corner do not leak into the measure).
std::vector<float> HighBand(const std::vector<float>& stereo) {
    constexpr double kCornerHz = 3000.0;
    constexpr int kSections = 4;
    const double w0 = 2.0 * 3.141592653589793 * kCornerHz / kRate;
    const double alpha = std::sin(w0) / (2.0 * 0.70710678);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w0)) / 2.0 / a0, b1 = -(1.0 + std::cos(w0)) / a0, b2 = b0;
    const double a1 = -2.0 * std::cos(w0) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[i * 2];
    for (int section = 0; section < kSections; ++section) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& sample : out) {
            const double x = sample;
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            sample = static_cast<float>(y);
        }
    }
    return out;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

class SoundContent : public SoundTest {
protected:
    SoundLibrary library{kSounds};
    GameSounds sounds = GameSounds::Load(library);

    [[nodiscard]] std::vector<GameSounds::AudioClipPtr> Effects() const {
        std::vector<GameSounds::AudioClipPtr> effects = sounds.match;
        for (const auto& clip :
             {sounds.newLine, sounds.whiteLine, sounds.gameOver, sounds.undo, sounds.buttonClick})
            effects.push_back(clip);
        return effects;
    }
};

TEST_F(SoundContent, EveryClipIsAGeneratedMonoFileAtTheMixerRate) {
    for (const auto& name : GameSounds::Names()) {
        const auto path = kSounds / (name + ".wav");
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const auto info = Platform::WavFile::ReadInfo(path);
        EXPECT_EQ(info.format, (Platform::AudioFormat{kRate, 1})) << name;
        EXPECT_EQ(info.encoding, Platform::WavEncoding::Pcm16) << name;
    }
    EXPECT_EQ(library.LoadedCount(), GameSounds::Names().size());
    EXPECT_EQ(sounds.match.size(), 5u) << "one removal sound per combo level of the turn driver";
}

TEST_F(SoundContent, EffectsAreShortStartAtOnceEndOnZeroAndPeakBelowMinus3Dbfs) {
    for (const auto& clip : Effects()) {
        ASSERT_TRUE(clip);
        const auto& samples = clip->Samples();
        EXPECT_GE(clip->Length(), kShortestEffect) << clip->Name();
        EXPECT_LE(clip->Length(), kLongestEffect) << clip->Name();
        const float peak = Peak(samples);
        EXPECT_LE(Platform::AudioLevels::ToDbfs(peak), kEffectPeakLimitDbfs) << clip->Name();
        const auto onset = std::find_if(samples.begin(), samples.end(),
                                        [&](float s) { return std::fabs(s) >= kOnsetLevel * peak; });
        EXPECT_LE(static_cast<double>(onset - samples.begin()) / kRate, kOnsetWithin) << clip->Name();
        EXPECT_EQ(samples.front(), 0.0f) << clip->Name() << " starts without a click";
        EXPECT_EQ(samples.back(), 0.0f) << clip->Name() << " ends without a click";
    }
}

TEST_F(SoundContent, MatchSoundsRiseWithTheComboLevel) {
    // Higher levels are higher notes: more zero crossings per second.
    double lastRate = 0.0;
    for (const auto& clip : sounds.match) {
        const auto& s = clip->Samples();
        int crossings = 0;
        for (std::size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f) ? 1 : 0;
        const double rate = crossings / clip->Length();
        EXPECT_GT(rate, lastRate) << clip->Name();
        lastRate = rate;
    }
}

TEST_F(SoundContent, TheMusicLoopsForAMinuteWithoutAJumpAtTheLoopPoint) {
    ASSERT_TRUE(sounds.music);
    const auto& s = sounds.music->Samples();
    EXPECT_GE(sounds.music->Length(), kShortestMusic);
    float largestInside = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        largestInside = std::max(largestInside, std::fabs(s[i] - s[i - 1]));
    const float acrossLoop = std::fabs(s.front() - s.back());
    EXPECT_LE(acrossLoop, largestInside);
    EXPECT_TRUE((s.back() < 0.0f && s.front() >= 0.0f) || s.back() == 0.0f)
        << "end and start meet at a rising zero crossing";
    std::printf("music loop: %.2f s, step across the loop %.5f, largest step inside %.5f\n",
                sounds.music->Length(), acrossLoop, largestInside);
}

TEST_F(SoundContent, TwoEffectsAndTheMusicAtTheirPeaksStayBelowFullScale) {
    // The game sounds at most three players at once: two effect players and the music.
    float loudestEffect = 0.0f;
    for (const auto& clip : Effects()) loudestEffect = std::max(loudestEffect, Peak(clip->Samples()));
    const float music = Peak(sounds.music->Samples());
    EXPECT_LT(2.0f * loudestEffect + music, 1.0f);
    EXPECT_LT(music, loudestEffect) << "the music sits under the effects";
}

TEST_F(SoundContent, UnderThe750HzLowPassTheMusicLosesItsBrightnessButKeepsItsTune) {
    manager->PlayMusic(sounds.music);
    const auto open = Mix(20.0);
    manager->PlayMusic(sounds.music);
    mixer->SetFloat("MusicCutoffFreq", 750.0f);
    const auto muffled = Mix(20.0);
    const float lossDb = Decibels(Rms(open) / Rms(muffled));
    const float brightLossDb = Decibels(Rms(HighBand(open)) / Rms(HighBand(muffled)));
    EXPECT_LE(lossDb, kMutedMusicMaxLossDb) << "the tune lies below the cut-off";
    EXPECT_GE(brightLossDb, kMutedBrightnessMinLossDb) << "what lies above it is gone";
    std::printf("music RMS open %.1f dBFS, under 750 Hz %.1f dBFS; above 3 kHz %.1f dB lower\n",
                Decibels(Rms(open)), Decibels(Rms(muffled)), brightLossDb);
}

TEST_F(SoundContent, ABusyMixOfMusicAndEffectsPeaksBelowMinus3Dbfs) {
    // Music on, an effect every 90 ms for 30 s (faster than any turn), cycling through all of them.
    Platform::AudioCapture capture(mixer, false);
    manager->PlayMusic(sounds.music);
    const auto effects = Effects();
    constexpr double kEvery = 0.09;  // s
    for (int i = 0; i * kEvery < 30.0; ++i) {
        manager->PlaySingle(effects[static_cast<std::size_t>(i) % effects.size()]);
        capture.Advance(kEvery);
    }
    const auto levels = capture.Levels();
    EXPECT_LE(levels.PeakDbfs(), kEffectPeakLimitDbfs) << "below clipping, with the effects' headroom";
    std::printf("busy mix: peak %.2f dBFS, RMS %.2f dBFS over %.0f s\n", levels.PeakDbfs(), levels.RmsDbfs(),
                static_cast<double>(levels.frames) / kRate);
}

TEST_F(SoundContent, ResidentMemoryOfAllClips) {
    // Mono float at 48 kHz: 4 bytes per frame; the music loop is nearly all of it.
    const std::size_t bytes = library.ResidentBytes();
    std::size_t frames = 0;
    for (const auto& clip : Effects()) frames += static_cast<std::size_t>(clip->Frames());
    frames += static_cast<std::size_t>(sounds.music->Frames());
    EXPECT_EQ(bytes, frames * sizeof(float));
    EXPECT_LT(bytes, 16u * 1024 * 1024) << "under 16 MiB";
    std::printf("resident clip samples: %zu bytes (music %zu, effects %zu)\n", bytes,
                sounds.music->Samples().size() * sizeof(float),
                bytes - sounds.music->Samples().size() * sizeof(float));
}

TEST_F(SoundContent, AMissingOrBrokenClipIsLoggedOnceAndComesBackNull) {
    const auto broken = folder / "broken.wav";
    {
        std::FILE* file = std::fopen(broken.string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("RIFF....WAVEnothing", file);
        std::fclose(file);
    }
    SoundLibrary local(folder);
    EXPECT_EQ(local.Get("broken"), nullptr);
    EXPECT_EQ(local.Get("absent"), nullptr);
    EXPECT_EQ(local.Get("../sounds/match_1"), nullptr) << "a name is never a path";
    EXPECT_EQ(local.Get("absent"), nullptr);
    int errors = 0;
    for (const auto& entry : Platform::Log::Recent())
        errors += entry.level == Platform::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Error,
                                        "AUDIO: '../sounds/match_1' is not a clip name -> no sound"));
    EXPECT_EQ(local.LoadedCount(), 0u);
}

}  // namespace
}  // namespace AudioTests
