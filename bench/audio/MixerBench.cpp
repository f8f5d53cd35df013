// The mixer's cost: one second (48 000 stereo frames) of three looping voices — one music voice and two
// effects, pitched (interpolated) or as recorded — through both group volumes and the music low-pass at
// 750 Hz, mixed in device-sized blocks of 1024 frames as the audio callback would.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/EngineHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/audio/AudioMixer.h"
#include "platform/core/audio/AudioPlayer.h"

namespace {

constexpr int kRate = 48000;         // frames per second
constexpr int kBlockFrames = 1024;   // frames per audio callback
constexpr float kCutoffHz = 750.0f;  // the muffled music of a hidden game view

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
    mixer->SetFloat("SFXVolume", -6.0f);
    const bool pitched = state.range(0) != 0;
    const float pitches[] = {1.0f, pitched ? 1.05f : 1.0f, pitched ? 0.95f : 1.0f};
    const Platform::AudioGroup groups[] = {Platform::AudioGroup::Music, Platform::AudioGroup::Effects,
                                           Platform::AudioGroup::Effects};
    for (int i = 0; i < 3; ++i) {
        auto& player = engine.CreateNode("voice").AddComponent<Platform::AudioPlayer>();
        player.SetMixer(mixer);
        player.SetClip(Tone(220.0f * static_cast<float>(i + 1)));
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

}  // namespace

BENCHMARK_MAIN();
