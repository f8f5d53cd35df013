// The sound test fixture.
#include "audio/SoundFixture.h"

#include <cmath>

#include "audio/SoundSceneBuilder.h"
#include "game/DataCenter.h"
#include "game/PlayerData.h"
#include "platform/core/StoredSettings.h"

namespace AudioTests {

// The builder returns a reference and the fixture keeps just its address, so `manager` owns
// nothing and must not be used once the manager's node is destroyed.
void SoundTest::SetUp() {
    manager = &Stackrise::SoundSceneBuilder::Build(nullptr, {mixer});
}

std::vector<float> SoundTest::Mix(double seconds) {
    // Rounding keeps a product that lands just under a whole number from losing a frame: 0.05 s
    // gives 2400 frames, so 4800 floats.
    std::vector<float> out(static_cast<std::size_t>(std::llround(seconds * kRate)) * 2);
    // The mixer counts frames, not floats, hence half the buffer size.
    mixer->Mix(out.data(), static_cast<int>(out.size() / 2));
    return out;
}

void SoundTest::LoadProfile(bool sfxOn, bool musicOn) {
    Stackrise::PlayerData stored;
    stored.sfxOn = sfxOn;
    stored.musicOn = musicOn;
    // The profile goes through its stored JSON form, so the load on the next line reads it back
    // from the settings store.
    Platform::StoredSettings::SetString(Stackrise::DataCenter::kPlayerDataKey, stored.ToJson());
    Stackrise::DataCenter::LoadPlayerData();
}

std::shared_ptr<const Platform::AudioClip> SoundTest::Swell(float hz, double seconds, float from, float to,
                                                            const char* name) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Swell(220, 4.0, 0.05, 0.45) has reached an amplitude of 0.15 after one second.
        const double amplitude = from + (to - from) * (t / seconds);
        samples[i] = static_cast<float>(amplitude * std::sin(2.0 * 3.141592653589793 * hz * t));
    }
    return std::make_shared<const Platform::AudioClip>(name, std::move(samples),
                                                       Platform::AudioFormat{kRate, 1});
}

float SoundTest::Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (const float sample : samples) sum += static_cast<double>(sample) * sample;
    // An empty buffer counts as silence, which avoids dividing by zero.
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Takes a ratio of amplitudes, not of powers: 0.5 gives about -6 dB, and 0 gives minus infinity.
float SoundTest::Decibels(float ratio) {
    return 20.0f * std::log10(ratio);
}

}  // namespace AudioTests
