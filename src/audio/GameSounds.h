// GameSounds: the game's clips by role — the removal sounds of combo levels 1..5 (for the turn driver's
// matchAudioClip), the new-line, white-line and game-over sounds, the undo and button sounds and the
// music loop — with the file stems the sound generator writes them under. A clip that cannot be loaded
// is null (SoundLibrary logs it), and the match list keeps its place so levels stay matched to sounds.
// Depends on SoundLibrary.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundLibrary.h"

namespace Stackrise {

struct GameSounds {
    using AudioClipPtr = std::shared_ptr<const Platform::AudioClip>;

    static constexpr int kMatchLevels = 5;                 // combo levels with a removal sound of their own
    static constexpr const char* kMatchPrefix = "match_";  // match_1 .. match_5
    static constexpr const char* kNewLine = "new_line";
    static constexpr const char* kWhiteLine = "white_line";
    static constexpr const char* kGameOver = "game_over";
    static constexpr const char* kUndo = "undo";
    static constexpr const char* kButtonClick = "button_click";
    static constexpr const char* kMusicLoop = "music_loop";

    std::vector<AudioClipPtr> match;  // kMatchLevels entries, level 1 first
    AudioClipPtr newLine;
    AudioClipPtr whiteLine;
    AudioClipPtr gameOver;  // the turn driver's "death"
    AudioClipPtr undo;
    AudioClipPtr buttonClick;
    AudioClipPtr music;

    // Every file stem, match levels first.
    [[nodiscard]] static std::vector<std::string> Names();
    [[nodiscard]] static std::string MatchName(int level) { return kMatchPrefix + std::to_string(level); }
    // Loads every role through the library.
    [[nodiscard]] static GameSounds Load(SoundLibrary& library);
};

}  // namespace Stackrise
