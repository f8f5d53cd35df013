// SoundBank: every clip the game plays, by file name, and writing them as 16-bit mono WAV files at
// 48 kHz (the mixer's rate, so nothing is resampled when the game loads them).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SynthUtils.h"

namespace SoundGen {

struct SoundEntry {
    std::string name;  // file stem: <name>.wav
    std::function<Signal()> render;
};

class SoundBank {
public:
    [[nodiscard]] static std::vector<SoundEntry> Entries();
    // Renders and writes every entry into folder; returns the files written.
    static std::vector<std::filesystem::path> WriteAll(const std::filesystem::path& folder);
};

}  // namespace SoundGen
