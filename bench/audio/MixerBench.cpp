// The mixer's cost: one second (48 000 stereo frames) of three looping voices — one music voice and two
// effects, pitched (interpolated) or as recorded — through both group volumes and the music low-pass at
// 750 Hz, mixed in device-sized blocks of 1024 frames as the audio callback would. Its anchor is the same
// mixing written as one plain loop over the frames (no voices, groups or locks, the textbook filter), in
// the same run; the program ends with the mixer's time as a ratio of the plain loop's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "AnchorRatios.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/audio/AudioMixer.h"
#include "platform/core/audio/AudioPlayer.h"

namespace {

constexpr int kRate = 48000;         // frames per second
constexpr int kBlockFrames = 1024;   // frames per audio callback
constexpr float kCutoffHz = 750.0f;  // the muffled music of a hidden game view
constexpr float kEffectsDecibels = -6.0f;
constexpr float kToneHz = 220.0f;  // voice i plays kToneHz * (i + 1)

// Pitches of the music voice and the two effects.
std::array<float, 3> Pitches(bool pitched) {
    return {1.0f, pitched ? 1.05f : 1.0f, pitched ? 0.95f : 1.0f};
}

std::shared_ptr<const Platform::AudioClip> Tone(float hz) {
    std::vector<float> samples(static_cast<std::size_t>(kRate) * 2);
    for (int i = 0; i < kRate; ++i)
        samples[static_cast<std::size_t>(i) * 2] = samples[static_cast<std::size_t>(i) * 2 + 1] =
            0.3f * std::sin(2.0f * Platform::Pi * hz * static_cast<float>(i) / kRate);
    return std::make_shared<const Platform::AudioClip>("tone", std::move(samples),
                                                       Platform::AudioFormat{kRate, 2});
}

// state.range(0): 1 gives the effects pitches 1.05 and 0.95 (interpolated), 0 plays every voice as recorded.
void BM_MixOneSecondThreeVoicesLowPass(benchmark::State& state) {
    Platform::EngineHarness engine;
    auto mixer = std::make_shared<Platform::AudioMixer>(kRate);
    mixer->SetFloat("MusicCutoffFreq", kCutoffHz);
    mixer->SetFloat("SFXVolume", kEffectsDecibels);
    const auto pitches = Pitches(state.range(0) != 0);
    const Platform::AudioGroup groups[] = {Platform::AudioGroup::Music, Platform::AudioGroup::Effects,
                                           Platform::AudioGroup::Effects};
    for (int i = 0; i < 3; ++i) {
        auto& player = engine.CreateNode("voice").AddComponent<Platform::AudioPlayer>();
        player.SetMixer(mixer);
        player.SetClip(Tone(kToneHz * static_cast<float>(i + 1)));
        player.SetGroup(groups[i]);
        player.SetPitch(pitches[i]);
        player.SetLoop(true);
        player.Play();
    }
    std::vector<float> block(kBlockFrames * 2);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlockFrames) {
            mixer->Mix(block.data(), std::min(kBlockFrames, kRate - done));
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(kRate),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_MixOneSecondThreeVoicesLowPass)
    ->ArgName("pitched")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// One second of the same three voices mixed frame by frame in a single loop: each voice read at its
// position (linear interpolation, wrapping at the clip's end), summed per group, the music through a
// two-pole low-pass (audio EQ cookbook, Q 0.707, transposed direct form), both group gains, clamped.
void BM_PlainLoopOneSecondThreeVoicesLowPass(benchmark::State& state) {
    const auto pitches = Pitches(state.range(0) != 0);
    std::array<std::shared_ptr<const Platform::AudioClip>, 3> clips;
    for (int i = 0; i < 3; ++i) clips[std::size_t(i)] = Tone(kToneHz * static_cast<float>(i + 1));
    const double length = static_cast<double>(clips[0]->Frames());

    const float w0 = 2.0f * Platform::Pi * kCutoffHz / kRate;
    const float alpha = std::sin(w0) / (2.0f * 0.70710678f);
    const float a0 = 1.0f + alpha;
    const float b0 = (1.0f - std::cos(w0)) * 0.5f / a0, b1 = (1.0f - std::cos(w0)) / a0, b2 = b0;
    const float a1 = -2.0f * std::cos(w0) / a0, a2 = (1.0f - alpha) / a0;
    const float musicGain = 1.0f;
    const float effectsGain = std::pow(10.0f, kEffectsDecibels / 20.0f);

    std::array<double, 3> positions{};
    float z1[2] = {}, z2[2] = {};
    std::vector<float> block(kBlockFrames * 2);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlockFrames) {
            const int frames = std::min(kBlockFrames, kRate - done);
            for (int f = 0; f < frames; ++f) {
                float music[2] = {};
                float effects[2] = {};
                for (std::size_t v = 0; v < 3; ++v) {
                    const float* samples = clips[v]->Samples().data();
                    const double at = positions[v];
                    const auto i0 = static_cast<std::int64_t>(at);
                    const std::int64_t i1 = i0 + 1 < std::int64_t(length) ? i0 + 1 : 0;
                    const float t = static_cast<float>(at - static_cast<double>(i0));
                    float* sum = v == 0 ? music : effects;
                    for (int c = 0; c < 2; ++c)
                        sum[c] += samples[i0 * 2 + c] + (samples[i1 * 2 + c] - samples[i0 * 2 + c]) * t;
                    positions[v] += pitches[v];
                    if (positions[v] >= length) positions[v] -= length;
                }
                for (int c = 0; c < 2; ++c) {
                    const float x = music[c];
                    const float y = b0 * x + z1[c];
                    z1[c] = b1 * x - a1 * y + z2[c];
                    z2[c] = b2 * x - a2 * y;
                    block[std::size_t(f * 2 + c)] =
                        std::clamp(y * musicGain + effects[c] * effectsGain, -1.0f, 1.0f);
                }
            }
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(kRate),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PlainLoopOneSecondThreeVoicesLowPass)
    ->ArgName("pitched")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return StackriseBench::RunWithAnchors(
        argc, argv,
        {{"BM_MixOneSecondThreeVoicesLowPass/pitched:1", "BM_PlainLoopOneSecondThreeVoicesLowPass/pitched:1"},
         {"BM_MixOneSecondThreeVoicesLowPass/pitched:0",
          "BM_PlainLoopOneSecondThreeVoicesLowPass/pitched:0"}});
}
