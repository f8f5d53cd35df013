// The sound manager on the offline mixer: which player each effect takes, the switches read from the
// profile, muted music keeping its place, the randomised effect's pitch, and the one-instance rule.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/SoundFixture.h"
#include "audio/SoundSceneBuilder.h"
#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "game/DataCenter.h"
#include "platform/core/GeneralRandom.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"

namespace AudioTests {
namespace {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::SoundDataModifiedEvent;
using Stackrise::SoundManager;

// 0.05 s is 2400 frames at 48 kHz, more than two such blocks, so a ramp is over before a test
// measures the level.
constexpr double kRampSeconds = 0.05;  // s: a group volume change ramps over one mixed block (1024 frames)
constexpr float kLevelToleranceDb = 0.5f;  // dB

// The alternateSources flag decides the player: false sends the next effect to sfxSource2, true to
// sfxSource, and each played clip flips it. It starts false, so a, b and c go to sfxSource2,
// sfxSource and sfxSource2.
TEST_F(SoundTest, EffectsAlternateBetweenThePlayersStartingWithTheSecond) {
    const auto a = Swell(440, 0.5, 0.2f, 0.2f, "a");
    const auto b = Swell(550, 0.5, 0.2f, 0.2f, "b");
    const auto c = Swell(660, 0.5, 0.2f, 0.2f, "c");

    manager->PlaySingle(a);
    EXPECT_EQ(manager->sfxSource2->Clip(), a) << "the first effect after start-up plays on sfxSource2";
    EXPECT_EQ(manager->sfxSource->Clip(), nullptr);
    manager->PlaySingle(b);
    EXPECT_EQ(manager->sfxSource->Clip(), b);
    EXPECT_TRUE(manager->sfxSource2->IsPlaying()) << "the second effect does not cut off the first";
    // Moves the first effect 0.1 s into its clip. Without this the time check after the third call
    // would read zero even if the player had not restarted.
    Mix(0.1);
    manager->PlaySingle(c);
    EXPECT_EQ(manager->sfxSource2->Clip(), c) << "the third cuts the first";
    EXPECT_NEAR(manager->sfxSource2->Time(), 0.0, 1e-9);
    EXPECT_EQ(manager->sfxSource->Clip(), b);
    // One voice is c, just started, and the other is b, 0.1 s into its 0.5 s. The voice that
    // played a was taken over, not added to.
    EXPECT_EQ(mixer->PlayingVoiceCount(), 2);
    EXPECT_TRUE(manager->alternateSources) << "three calls leave the next one on sfxSource";

    // Both the flag and the clip are checked, because a null clip that flipped the flag would send
    // the next real effect to the wrong player.
    manager->PlaySingle(nullptr);
    EXPECT_TRUE(manager->alternateSources) << "a missing clip takes no turn";
    EXPECT_EQ(manager->sfxSource->Clip(), b) << "and cuts nothing off";
}

TEST_F(SoundTest, TheSwitchesOfALoadedProfileSetTheMixerVolumes) {
    struct Case {
        bool sfxOn, musicOn;
        float sfxDb, musicDb;
    };
    // The order matters: each switch is seen going off and coming back on, so a volume that could
    // only be lowered would fail in a later case.
    for (const Case c : {Case{false, true, -80.0f, 0.0f}, Case{true, false, 0.0f, -80.0f},
                         Case{false, false, -80.0f, -80.0f}, Case{true, true, 0.0f, 0.0f}}) {
        LoadProfile(c.sfxOn, c.musicOn);
        EXPECT_EQ(mixer->GetFloat("SFXVolume"), c.sfxDb) << c.sfxOn << c.musicOn;
        EXPECT_EQ(mixer->GetFloat("MusicVolume"), c.musicDb) << c.sfxOn << c.musicOn;
    }
}

// Here the profile is changed through its setters after loading, where the test above loads a
// whole new profile each time. After each change to one switch, the mixer must already show the
// new volume without a frame being run.
TEST_F(SoundTest, SwitchingAProfileSwitchRaisesTheEventAndChangesOnlyItsGroup) {
    LoadProfile(true, true);
    const auto profile = Stackrise::DataCenter::PlayerData();
    profile->SetSfx(false);
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), -80.0f);
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), 0.0f);
    profile->SetMusic(false);
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -80.0f);
    profile->SetSfx(true);
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), 0.0f);
}

// The clip's level rises steadily, so loudness stands in for position. The test plays 1 s, mutes
// for 1.05 s, unmutes, and then compares the level heard with the level the clip has at the place
// it should have reached.
TEST_F(SoundTest, MutedMusicKeepsPlayingSilentlyAndResumesAtItsPlaceAtZeroDecibels) {
    // A swell from 0.05 to 0.45 over 4 s: the level heard tells the position.
    const auto music = Swell(220, 4.0, 0.05f, 0.45f, "music");
    LoadProfile(true, true);
    manager->PlayMusic(music);
    EXPECT_TRUE(manager->musicSource->Loop());
    Mix(1.0);

    Stackrise::DataCenter::PlayerData()->SetMusic(false);
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), -80.0f);
    // Lets the fade to silence finish outside the measured second, because the check below asks
    // for exactly zero.
    Mix(kRampSeconds);
    // A plain gain of -80 dB is 0.0001 and would still leave a small level, so an exact zero needs
    // the group to be cut off completely at that setting.
    EXPECT_EQ(Rms(Mix(1.0)), 0.0f) << "the music group is silent";
    EXPECT_TRUE(manager->musicSource->IsPlaying()) << "muting never stops the player";
    const double position = manager->musicSource->Time();
    // 1 s heard, 0.05 s of ramp and 1 s of silence make 2.05 s.
    EXPECT_NEAR(position, 2.0 + kRampSeconds, 0.01) << "the music went on in silence";

    Stackrise::DataCenter::PlayerData()->SetMusic(true);
    EXPECT_EQ(mixer->GetFloat("MusicVolume"), 0.0f);
    Mix(kRampSeconds);
    const auto resumed = Mix(0.5);
    // The clip's own level over the same half second, as a sine's RMS (amplitude / sqrt 2).
    const double from = position + kRampSeconds;
    // The amplitude at the middle of the half second stands for the whole window. With a position
    // of 2.05 s the window starts at 2.10 s, its middle is 2.35 s, and the amplitude there is
    // 0.285. Music restarted from the beginning would be at 0.08 there, about 11 dB too quiet.
    const float mean = static_cast<float>(0.05 + 0.4 * (from + 0.25) / 4.0);
    EXPECT_NEAR(Decibels(Rms(resumed) / (mean / std::sqrt(2.0f))), 0.0f, kLevelToleranceDb)
        << "heard at 0 dB from where it was, not from the start";
}

TEST_F(SoundTest, RandomizedEffectsPickAClipAndAPitchThatStaysUntilPlaySingleResetsIt) {
    // A fixed seed makes the picks and pitches the same on each run, so the check that both clips
    // come up cannot fail by chance from one run to the next.
    Platform::GeneralRandom::Seed(7);
    const std::vector<SoundManager::AudioClipPtr> clips{Swell(440, 0.2, 0.2f, 0.2f, "x"),
                                                        Swell(550, 0.2, 0.2f, 0.2f, "y")};
    bool picked[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
        manager->RandomizeSFX(clips);
        const auto clip = manager->sfxSource->Clip();
        ASSERT_TRUE(clip == clips[0] || clip == clips[1]);
        picked[clip == clips[1] ? 1 : 0] = true;
        EXPECT_GE(manager->sfxSource->Pitch(), 0.95f);
        EXPECT_LE(manager->sfxSource->Pitch(), 1.05f);
        EXPECT_TRUE(manager->sfxSource->IsPlaying());
    }
    EXPECT_TRUE(picked[0] && picked[1]) << "both clips come up";
    // The flag is still false after 40 randomised effects, which is why the next PlaySingle goes
    // to sfxSource2 and the one after it to sfxSource.
    EXPECT_FALSE(manager->alternateSources) << "randomised effects take no turn";

    const float pitch = manager->sfxSource->Pitch();
    manager->PlaySingle(clips[0]);  // on sfxSource2
    EXPECT_EQ(manager->sfxSource->Pitch(), pitch) << "the pitch stays on sfxSource";
    manager->PlaySingle(clips[1]);  // on sfxSource
    // PlaySingle resets the pitch of just the player it uses, so the random pitch lasted until the
    // turn came back to sfxSource.
    EXPECT_EQ(manager->sfxSource->Pitch(), 1.0f);

    manager->RandomizeSFX({});  // nothing to pick: nothing happens
    EXPECT_EQ(manager->sfxSource->Clip(), clips[1]);
}

TEST_F(SoundTest, ASecondManagerLogsAndRemovesItselfWhileTheFirstKeepsWorking) {
    SoundManager* first = manager;
    EXPECT_EQ(SoundManager::Instance(), first);
    // The surplus manager gets its own mixer, so a reaction from it would show there and could not
    // be mistaken for the first manager's work.
    auto second = std::make_shared<Platform::AudioMixer>(kRate);
    SoundManager& surplus = Stackrise::SoundSceneBuilder::Build(nullptr, {second});
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Warning,
                                        "trying to Awake the same SoumdManager twice or more"));
    EXPECT_EQ(SoundManager::Instance(), first);
    // Destruction is deferred: the node is marked here but exists until the frame ends. `surplus`
    // must not be used after the RunFrames call below.
    EXPECT_TRUE(surplus.Node().IsBeingDestroyed());
    engine.RunFrames(1);  // the surplus node goes at the end of the frame

    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_EQ(EventDispatcher::HandlerCount<SoundDataModifiedEvent>(), 1u)
        << "the removed manager left no handler behind";
    LoadProfile(false, true);  // raises the event: only the first manager answers
    EXPECT_EQ(mixer->GetFloat("SFXVolume"), -80.0f);
    // The second mixer still has its starting volume, while the first has followed the profile's
    // switched-off effects.
    EXPECT_EQ(second->GetFloat("SFXVolume"), 0.0f);

    // Destroying the real manager must clear the instance and remove its event handler. A handler
    // left behind would be called for an object that is gone.
    Platform::Destroy(&first->Node());
    engine.RunFrames(1);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_EQ(EventDispatcher::HandlerCount<SoundDataModifiedEvent>(), 0u);
}

// The tone has a constant amplitude of 0.3, an RMS of about 0.212, and lies two octaves above the
// 750 Hz cut-off. Levels are given relative to that RMS, so -20 dB means at most about 0.021 is
// left.
TEST_F(SoundTest, TheMusicLowPassMuffles750HzAndOpens22000Hz) {
    // A 3 kHz tone through the music group, measured on the rendered buffer at both cut-offs.
    manager->PlayMusic(Swell(3000, 2.0, 0.3f, 0.3f, "bright"));
    struct Case {
        float cutoffHz;
        float minDb, maxDb;  // level relative to the tone played as recorded
    };
    for (const Case c : {Case{22000.0f, -0.5f, 0.5f}, Case{750.0f, -60.0f, -20.0f}}) {
        // If the mixer refuses the parameter the test stops here, since the levels below would
        // then be measured at the previous cut-off.
        ASSERT_TRUE(mixer->SetFloat(SoundManager::kMusicCutoffFreq, c.cutoffHz));
        Mix(0.1);  // the filter settles
        const float level = Decibels(Rms(Mix(0.5)) / (0.3f / std::sqrt(2.0f)));
        EXPECT_GE(level, c.minDb) << c.cutoffHz << " Hz";
        EXPECT_LE(level, c.maxDb) << c.cutoffHz << " Hz";
    }
    // The effects group is never filtered.
    manager->PlaySingle(Swell(3000, 1.0, 0.3f, 0.3f, "effect"));
    // The cut-off is still 750 Hz from the last case. With the music stopped, the effect is the
    // sole sound measured, so a filter on its group would show as a loss.
    manager->musicSource->Stop();
    Mix(0.05);
    EXPECT_NEAR(Decibels(Rms(Mix(0.5)) / (0.3f / std::sqrt(2.0f))), 0.0f, kLevelToleranceDb);
}

// Four play calls hit missing players, but one warning is expected in total. The first PlaySingle
// would use sfxSource2, so that is the player the message names.
TEST_F(SoundTest, MissingPlayersAreLoggedOnceAndNothingPlays) {
    manager->sfxSource = nullptr;
    manager->sfxSource2 = nullptr;
    manager->musicSource = nullptr;
    const auto clip = Swell(440, 0.2, 0.2f, 0.2f);
    manager->PlaySingle(clip);
    manager->PlaySingle(clip);
    manager->PlayMusic(clip);
    manager->RandomizeSFX(std::vector<SoundManager::AudioClipPtr>{clip});
    EXPECT_TRUE(Platform::Log::Contains(Platform::LogLevel::Warning,
                                        "AUDIO: SoundManager has no sfxSource2 -> the sound is not played"));
    int warnings = 0;
    // Counts by prefix and not by the full text, so a second warning about another player would
    // also be caught.
    for (const auto& entry : Platform::Log::Recent()) warnings += entry.message.starts_with("AUDIO:") ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(mixer->PlayingVoiceCount(), 0);
}

}  // namespace
}  // namespace AudioTests
