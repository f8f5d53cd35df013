// The game's clips by role; see GameSounds.h.
#include "audio/GameSounds.h"

namespace Stackrise {

// Names lists the file stems and Load fetches the same stems into their role fields, so a new role
// has to be added to both.
std::vector<std::string> GameSounds::Names() {
    std::vector<std::string> names;
    for (int level = 1; level <= kMatchLevels; ++level) names.push_back(MatchName(level));
    for (const char* name : {kNewLine, kWhiteLine, kGameOver, kUndo, kButtonClick, kMusicLoop})
        names.push_back(name);
    return names;
}

GameSounds GameSounds::Load(SoundLibrary& library) {
    GameSounds sounds;
    // Pushed even when null, which keeps level n at index n - 1: match_3 is always match[2].
    for (int level = 1; level <= kMatchLevels; ++level) sounds.match.push_back(library.Get(MatchName(level)));
    sounds.newLine = library.Get(kNewLine);
    sounds.whiteLine = library.Get(kWhiteLine);
    sounds.gameOver = library.Get(kGameOver);
    sounds.undo = library.Get(kUndo);
    sounds.buttonClick = library.Get(kButtonClick);
    sounds.music = library.Get(kMusicLoop);
    return sounds;
}

}  // namespace Stackrise
