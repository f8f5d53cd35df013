// The mixer measured offline: group volumes in dB (−80 is silence), the music low-pass, pitch and loop of
// players, parameter names, and WAV decoding to the mixer's format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/audio/AudioClip.h"
#include "platform/core/audio/AudioMixer.h"
#include "platform/core/audio/AudioPlayer.h"

using Platform::AudioClip;
using Platform::AudioGroup;
using Platform::AudioMixer;
using Platform::AudioPlayer;

namespace {

constexpr int Rate = 48000;                  // frames per second
constexpr float ToneAmplitude = 0.5f;        // peak of the test tones
constexpr float LevelToleranceDb = 0.5f;     // dB: how far a passed tone may stray from its input level
constexpr float RequiredCutDb = 20.0f;       // dB: the least attenuation of a tone far above the cut-off
constexpr float PassBandToleranceDb = 1.0f;  // dB: the most a tone well below the cut-off may lose

// Makes an interleaved stereo tone. The tests choose lengths that hold whole cycles, such as 440
// Hz × 0.5 s = 220, so a looped clip has no jump at its seam that would disturb a level
// measurement.
std::shared_ptr<const AudioClip> Sine(float hz, double seconds, float amplitude = ToneAmplitude) {
    const int frames = static_cast<int>(seconds * Rate);
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const float value = amplitude * std::sin(2.0f * Platform::Pi * hz * static_cast<float>(i) / Rate);
        // Both channels carry the same value, so the RMS over the interleaved samples equals that
        // of one channel.
        samples[static_cast<std::size_t>(i) * 2] = samples[static_cast<std::size_t>(i) * 2 + 1] = value;
    }
    return std::make_shared<const AudioClip>("sine", std::move(samples), Platform::AudioFormat{Rate, 2});
}

// from counts samples, not frames, and must be below the size, or the mean would divide by zero.
// The sum is kept in double because tens of thousands of small squares would lose precision in
// float.
float Rms(const std::vector<float>& samples, std::size_t from = 0) {
    double sum = 0.0;
    for (std::size_t i = from; i < samples.size(); ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size() - from)));
}

// For amplitude ratios: 0.5 gives about -6 dB and 0.1 gives -20 dB. A ratio of 0 gives minus
// infinity, which is why silence is checked on the RMS itself.
float Decibels(float ratio) {
    return 20.0f * std::log10(ratio);
}

class Mixer : public ::testing::Test {
protected:
    // Messages are still recorded with the echo off, so Log::Contains can find them.
    Mixer() { Platform::Log::SetEchoToStderr(false); }

    // Sets everything before Play, so the voice starts in the right mixer and group. The component
    // belongs to its node, so the reference is dead once the node is destroyed.
    AudioPlayer& Player(std::shared_ptr<const AudioClip> clip, AudioGroup group, bool loop = true) {
        auto& player = engine.CreateNode("player").AddComponent<AudioPlayer>();
        player.SetMixer(mixer);
        player.SetGroup(group);
        player.SetClip(std::move(clip));
        player.SetLoop(loop);
        player.Play();
        return player;
    }
    // Mixes the given seconds and returns the interleaved output.
    std::vector<float> Mix(double seconds) {
        // The buffer holds two floats per frame while the mixer is told frames: 0.5 s is 24000
        // frames and 48000 floats. Each call continues where the last one ended, so calling it
        // also moves time forward.
        std::vector<float> out(static_cast<std::size_t>(seconds * Rate) * 2);
        mixer->Mix(out.data(), static_cast<int>(out.size() / 2));
        return out;
    }

    Platform::EngineHarness engine;
    // Each test gets a new mixer, with default parameters and its frame count at 0.
    std::shared_ptr<AudioMixer> mixer = std::make_shared<AudioMixer>(Rate);
};

TEST_F(Mixer, ZeroDecibelsPassesAToneAndMinusEightyIsSilence) {
    for (const AudioGroup group : {AudioGroup::Music, AudioGroup::Effects}) {
        const char* parameter = group == AudioGroup::Music ? "MusicVolume" : "SFXVolume";
        auto& player = Player(Sine(440, 0.5), group);
        // A sine's RMS is its amplitude divided by √2, here 0.5 / 1.414 = 0.354, so an unchanged
        // tone measures 0 dB.
        EXPECT_NEAR(Decibels(Rms(Mix(0.5)) / (ToneAmplitude / std::sqrt(2.0f))), 0.0f, LevelToleranceDb)
            << parameter;

        ASSERT_TRUE(mixer->SetFloat(parameter, -80.0f));
        Mix(0.05);  // the change ramps over one block
        const auto muted = Mix(0.5);
        // Exactly zero is expected: a plain gain of -80 dB would be 0.0001 and leave a faint tone,
        // so the mixer has to treat this value as a full mute.
        EXPECT_EQ(Rms(muted), 0.0f) << parameter;
        EXPECT_TRUE(player.IsPlaying()) << "muting never stops the player";

        ASSERT_TRUE(mixer->SetFloat(parameter, -6.0f));
        // Lets the ramp pass unmeasured, as it would pull the average away from -6 dB.
        Mix(0.05);
        EXPECT_NEAR(Decibels(Rms(Mix(0.5)) / (ToneAmplitude / std::sqrt(2.0f))), -6.0f, LevelToleranceDb)
            << parameter;
        // Removes the tone before the next group is measured, since both would otherwise add up in
        // the output.
        Platform::DestroyImmediate(&player.Node());
        mixer->ResetParameters();
    }
}

TEST_F(Mixer, TheMusicLowPassAt750HzCutsHighTonesAndPassesLowOnes) {
    ASSERT_TRUE(mixer->SetFloat("MusicCutoffFreq", 750.0f));
    struct Case {
        float hz;
        bool cut;
    };
    // 10 kHz lies more than three octaves above the cut-off and 200 Hz almost two below, so the
    // limits hold without depending on the exact slope near 750 Hz.
    for (const Case c : {Case{10000.0f, true}, Case{200.0f, false}}) {
        auto& player = Player(Sine(c.hz, 1.0), AudioGroup::Music);
        const auto out = Mix(1.0);
        // Skips the first quarter, 0.25 s of the 1 s mixed, where the filter is still settling. A
        // cut of 20 dB means that at most a tenth of the amplitude is left.
        const float level =
            Decibels(Rms(out, out.size() / 4) / (ToneAmplitude / std::sqrt(2.0f)));  // settled
        if (c.cut)
            EXPECT_LE(level, -RequiredCutDb) << c.hz << " Hz";
        else
            EXPECT_GE(level, -PassBandToleranceDb) << c.hz << " Hz";
        Platform::DestroyImmediate(&player.Node());
    }
}

TEST_F(Mixer, TheLowPassActsOnTheMusicGroupOnly) {
    ASSERT_TRUE(mixer->SetFloat("MusicCutoffFreq", 750.0f));
    Player(Sine(10000, 1.0), AudioGroup::Effects);
    const auto out = Mix(0.5);
    // The same 10 kHz tone must lose at least 20 dB in the music group, but here it stays within
    // half a decibel.
    EXPECT_NEAR(Decibels(Rms(out) / (ToneAmplitude / std::sqrt(2.0f))), 0.0f, LevelToleranceDb);
}

TEST_F(Mixer, ParametersAreNamedAndUnknownNamesAreRefused) {
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), 0.0f);
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), 0.0f);
    // By default the filter stands at its open position, so music is not dulled until a cut-off is
    // set.
    EXPECT_EQ(mixer->GetFloat("MusicCutoffFreq"), AudioMixer::OpenCutoffHz);
    EXPECT_TRUE(mixer->SetFloat("MusicCutoffFreq", 750.0f));
    EXPECT_EQ(mixer->GetFloat("MusicCutoffFreq"), 750.0f);
    // Names are case-sensitive. A refused name returns false and leaves a warning, which is
    // checked below.
    EXPECT_FALSE(mixer->SetFloat("musicvolume", 0.0f));
    // A known name does not help a value that is not a number: NaN in a gain would spread to every
    // sample it touches.
    EXPECT_FALSE(mixer->SetFloat("SFXVolume", std::nanf("")));
    EXPECT_EQ(mixer->GetFloat("Nope"), std::nullopt);
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Warning,
                                        "AUDIO: unknown mixer parameter 'musicvolume' -> ignored"));
}

TEST_F(Mixer, PitchSpeedsPlaybackAndOneShotsEndWhileLoopsGoOn) {
    auto& once = Player(Sine(440, 0.5), AudioGroup::Effects, false);
    // The pitch is set before the first Mix, so the whole clip runs at double speed and lasts 0.25
    // s. After 0.2 s it has used 0.4 s of its 0.5 s and is still playing.
    once.SetPitch(2.0f);
    auto& looped = Player(Sine(440, 0.1), AudioGroup::Effects, true);
    Mix(0.2);
    EXPECT_TRUE(once.IsPlaying());
    Mix(0.1);  // 0.3 s at double speed covers the 0.5 s clip
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looped.IsPlaying());
    // The finished one-shot no longer counts as a voice, while the 0.1 s loop has already wrapped
    // and still does.
    EXPECT_EQ(mixer->PlayingVoiceCount(), 1);
    looped.Stop();
    // Stop leaves no tail: the very next block is silent.
    EXPECT_EQ(Rms(Mix(0.1)), 0.0f);
}

TEST_F(Mixer, StartsAreRecordedWithTheirClipGroupAndFrameAndTakenOnce) {
    auto& effect = Player(Sine(440, 0.1, 0.1f), AudioGroup::Effects, false);  // starts at frame 0
    // Moves the clock to frame 12000, a quarter of the rate, and past the end of the 0.1 s effect,
    // so the later Play begins it anew.
    Mix(0.25);
    Player(Sine(220, 0.1, 0.1f), AudioGroup::Music);
    effect.Play();  // a restart is a start too
    // Starts come in the order of the Play calls: effect, music, effect again. Taking them empties
    // the record, so a second call returns nothing.
    const auto started = mixer->TakeStartedVoices();
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].frame, 0u);
    EXPECT_EQ(started[0].group, AudioGroup::Effects);
    EXPECT_EQ(started[1].group, AudioGroup::Music);
    EXPECT_EQ(started[1].frame, static_cast<std::uint64_t>(Rate / 4));
    EXPECT_EQ(started[2].clip, started[0].clip);
    EXPECT_TRUE(mixer->TakeStartedVoices().empty());

    effect.SetClip(nullptr);
    effect.Play();  // nothing to play: nothing starts
    // The record is bounded, so it cannot grow without end when nobody takes it. Five starts
    // beyond the limit still leave exactly MaxStartedVoices; which ones are dropped is not
    // checked.
    for (std::size_t i = 0; i < AudioMixer::MaxStartedVoices + 5; ++i) mixer->NoteStarted("x", AudioGroup::Effects);
    EXPECT_EQ(mixer->TakeStartedVoices().size(), AudioMixer::MaxStartedVoices);
}

TEST_F(Mixer, TheOutputIsClippedToFullScale) {
    // All four start on the same frame and run in phase, so their peaks add up to 4 × 0.9 = 3.6,
    // far above full scale.
    for (int i = 0; i < 4; ++i) Player(Sine(100, 0.5, 0.9f), AudioGroup::Effects);
    float peak = 0.0f;
    for (const float sample : Mix(0.5)) peak = std::max(peak, std::fabs(sample));
    EXPECT_EQ(peak, 1.0f);
}

TEST_F(Mixer, PlayersLeaveTheMixerWithTheirNode) {
    auto& player = Player(Sine(440, 0.5), AudioGroup::Music);
    player.Node().SetActive(false);
    EXPECT_FALSE(player.IsPlaying()) << "a deactivated player stops";
    // Play is called on an inactive node. However the player takes that, destroying the node must
    // leave no voice in the mixer.
    player.Play();
    Platform::DestroyImmediate(&player.Node());
    EXPECT_EQ(mixer->PlayingVoiceCount(), 0);
}

// ---- WAV ----

std::vector<std::uint8_t> Wav(std::uint16_t format, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes;
    auto put32 = [&](std::uint32_t v) {
        // WAV numbers are little-endian. Shifting writes the low byte first on any host:
        // 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    put32(static_cast<std::uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("LIST");  // an unknown chunk before the format, as editors write
    // The size field says 3, without the pad byte, but RIFF chunks start on even offsets. A reader
    // that skips only 3 bytes would look for "fmt " one byte too early.
    put32(3);
    bytes.insert(bytes.end(), {1, 2, 3, 0});  // odd size, padded
    tag("fmt ");
    put32(16);
    put16(format);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 22050 Hz, stereo and 16 bits give 88200 and 4.
    put32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(static_cast<std::uint16_t>(channels * bits / 8));
    put16(static_cast<std::uint16_t>(bits));
    tag("data");
    put32(static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

TEST(AudioClipWav, DecodesEveryEncodingToTheMixerFormat) {
    float half = 0.5f;
    std::uint8_t halfBytes[4];
    // Copies the float's bit pattern as bytes for the float case.
    std::memcpy(halfBytes, &half, 4);
    struct Case {
        std::uint16_t format;
        int bits;
        std::vector<std::uint8_t> sample;  // one sample of value 0.5 (or as close as the encoding gets)
        const char* what;
    };
    // Each row encodes exactly 0.5: 8-bit samples are centred on 128, so (192 - 128) / 128, and
    // 16-bit gives 0x4000 / 0x8000 = 16384 / 32768. The wider integers follow the same pattern.
    // Format 1 is integer PCM and 3 is float.
    const Case cases[] = {
        {1, 8, {192}, "8-bit unsigned"},
        {1, 16, {0x00, 0x40}, "16-bit"},
        {1, 24, {0x00, 0x00, 0x40}, "24-bit"},
        {1, 32, {0x00, 0x00, 0x00, 0x40}, "32-bit integer"},
        {3, 32, {halfBytes[0], halfBytes[1], halfBytes[2], halfBytes[3]}, "32-bit float"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> data;
        // 100 mono samples at the mixer's own rate need no rate conversion, so the clip must have
        // exactly 100 frames.
        for (int i = 0; i < 100; ++i) data.insert(data.end(), c.sample.begin(), c.sample.end());
        const auto clip = AudioClip::FromWav(Wav(c.format, 1, Rate, c.bits, data), "clip");
        EXPECT_EQ(clip->Channels(), 2) << c.what;
        EXPECT_EQ(clip->Frames(), 100) << c.what;
        EXPECT_FLOAT_EQ(clip->Samples()[0], 0.5f) << c.what;
        EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f) << c.what << ": mono is copied to both channels";
    }
}

TEST(AudioClipWav, ConvertsTheSampleRate) {
    std::vector<std::uint8_t> data(22050 * 2 * 2, 0);  // one second of 16-bit stereo silence
    const auto clip = AudioClip::FromWav(Wav(1, 2, 22050, 16, data), "slow");
    // 22050 input frames become 48000, so the duration stays one second. Silence is enough because
    // only the length is checked.
    EXPECT_EQ(clip->SampleRate(), Rate);
    EXPECT_EQ(clip->Frames(), Rate);
    EXPECT_NEAR(clip->Length(), 1.0, 1e-6);
}

TEST(AudioClipWav, MalformedFilesAreRefusedWithTheirFault) {
    const std::vector<std::uint8_t> sample{0, 0};
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    auto noData = Wav(1, 1, Rate, 16, sample);
    // The 10 bytes are the 8-byte data header and the single 2-byte sample, so the file ends after
    // its format chunk.
    noData.resize(noData.size() - 10);  // cuts into the data chunk header
    // Zero channels is reported as a missing format chunk, not as a bad count. In the last row,
    // 4096 bytes are 2048 mono 16-bit frames, which at 1 Hz last 2048 s against the limit of 600.
    const Case cases[] = {
        {{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
        {Wav(2, 1, Rate, 16, sample), "unsupported encoding 2 (only PCM and float)"},
        {Wav(1, 1, Rate, 12, sample), "unsupported sample size of 12 bits"},
        {Wav(1, 0, Rate, 16, sample), "no format chunk"},
        {Wav(1, 9, Rate, 16, sample), "unsupported channel count 9"},
        {Wav(1, 1, 0, 16, sample), "unsupported sample rate 0"},
        {noData, "no data chunk"},
        // 4 KB claiming one frame per second: 34 minutes, gigabytes once converted to the mixer's rate
        {Wav(1, 1, 1, 16, std::vector<std::uint8_t>(4096, 0)), "longer than 600 seconds"},
    };
    for (const auto& c : cases) {
        try {
            (void)AudioClip::FromWav(c.bytes, "bad");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("AudioClip 'bad': ") + c.expected);
        }
    }
}

}  // namespace
