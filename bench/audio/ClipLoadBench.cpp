// Loading the game's clips as the game does at start-up: every generated WAV of <build>/resources/sounds
// read and decoded to mono float at 48 kHz (the files are in the page cache after the first run, so this
// is decoding, not disk). Counters: resident_bytes (samples held by all clips) and clips.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "audio/GameSounds.h"
#include "audio/SoundLibrary.h"

namespace {

void BM_LoadGameSounds(benchmark::State& state) {
    const auto folder = std::filesystem::path(STACKRISE_BINARY_DIR) / "resources" / "sounds";
    std::size_t bytes = 0;
    std::size_t clips = 0;
    for (auto _ : state) {
        Stackrise::SoundLibrary library(folder);
        auto sounds = Stackrise::GameSounds::Load(library);
        benchmark::DoNotOptimize(sounds.music);
        bytes = library.ResidentBytes();
        clips = library.LoadedCount();
    }
    if (clips != Stackrise::GameSounds::Names().size())
        state.SkipWithError("the generated sounds are missing");
    state.counters["resident_bytes"] = static_cast<double>(bytes);
    state.counters["clips"] = static_cast<double>(clips);
}

BENCHMARK(BM_LoadGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
