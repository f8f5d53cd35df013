// The list of clips and their files; see SoundBank.h.
#include "SoundBank.h"

#include "EffectSynth.h"
#include "MusicSynth.h"
#include "platform/core/audio/WavFile.h"

namespace SoundGen {

// Pairs each clip's file stem with a function that synthesises it, so building the list renders
// nothing. WriteAll walks that list in order, calls each function once and saves the samples as a
// mono 16-bit WAV file, so a clip added here is written with no other change.
std::vector<SoundEntry> SoundBank::Entries() {
    std::vector<SoundEntry> entries;
    // Levels count from 1, giving match_1 to match_5; level is captured by value because the
    // lambda runs after this loop has ended.
    for (int level = 1; level <= EffectSynth::MatchLevels; ++level)
        entries.push_back({"match_" + std::to_string(level), [level] { return EffectSynth::Match(level); }});
    entries.push_back({"new_line", &EffectSynth::NewLine});
    entries.push_back({"white_line", &EffectSynth::WhiteLine});
    entries.push_back({"game_over", &EffectSynth::GameOver});
    entries.push_back({"undo", &EffectSynth::Undo});
    entries.push_back({"button_click", &EffectSynth::ButtonClick});
    entries.push_back({"music_loop", &MusicSynth::Loop});
    return entries;
}

std::vector<std::filesystem::path> SoundBank::WriteAll(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> written;
    for (const SoundEntry& entry : Entries()) {
        const auto path = folder / (entry.name + ".wav");
        // The rendered signal is a temporary, freed before the next clip, so the minute of music
        // never shares memory with another clip's samples.
        Platform::WavFile::Write(path, entry.render(), Platform::AudioFormat{SampleRate, 1},
                                 Platform::WavEncoding::Pcm16);
        written.push_back(path);
    }
    return written;
}

}  // namespace SoundGen
