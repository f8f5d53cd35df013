// ReplayData and CommentData: an authored replay as the game plays it — the starting position (seed of
// the line generator, number of the next line, the board), the moves to play with the pause before
// each, the timed comments, and the icon shown when it unlocks. Move entries are read as: sourceCol -1
// an undo; sourceCol 0 and destCol 0 a pass (a new line without moving); anything else a move.
// Depends on board (Grid), game (MoveData) and the sprite type of platform/core.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/Grid.h"
#include "game/MoveData.h"

namespace Platform {
class Sprite;
}

namespace Stackrise {

// One comment of a replay: shown in the replay's popup for duration seconds.
struct CommentData {
    std::string text;          // the text itself, or a localization key when isLocalized
    bool isLocalized = false;  // text is a key to look up
    float duration = 0.0f;     // seconds the comment stays
};

struct ReplayData {
    std::shared_ptr<Platform::Sprite> icon;  // shown on the unlock screen; may be null
    int32_t seed = 0;                        // seed of the line generator
    int32_t lineNumber = 0;                  // number of the next line at the start
    std::shared_ptr<const Grid> grid;        // starting board; copied into each game, never changed
    std::vector<MoveData> moves;             // played in order
    std::vector<CommentData> comments;       // shown one after another
    std::string name;                        // the asset it was read from, for messages; may be empty
};

}  // namespace Stackrise
