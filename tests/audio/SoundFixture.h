// The sound test fixture: the game world of every scene test (a reset headless engine and services, a
// settings store in a temp folder); a private mixer (48 kHz) with a sound manager built on it, and
// helpers to render the mixer offline and to make test tones.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/core/audio/AudioClip.h"
#include "platform/core/audio/AudioMixer.h"
#include "support/GameWorldFixture.h"

namespace AudioTests {

inline constexpr int kRate = 48000;  // frames per second of the test mixer

class SoundTest : public TestSupport::GameWorldFixture {
protected:
    void SetUp() override;

    // Renders the next seconds of the mixer (interleaved stereo).
    std::vector<float> Mix(double seconds);
    // Stores a profile with these switches, then loads it as the game does at start-up.
    void LoadProfile(bool sfxOn, bool musicOn);

    // A mono sine whose amplitude grows linearly from `from` to `to` over its length, so the level heard
    // tells where in the clip a player is.
    [[nodiscard]] static std::shared_ptr<const Platform::AudioClip> Swell(float hz, double seconds,
                                                                          float from, float to,
                                                                          const char* name = "swell");
    [[nodiscard]] static float Rms(const std::vector<float>& samples);
    [[nodiscard]] static float Decibels(float ratio);

    std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>(kRate);
    Stackrise::SoundManager* manager = nullptr;
};

}  // namespace AudioTests
