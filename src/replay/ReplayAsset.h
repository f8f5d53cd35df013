// ReplayAsset: the reader of the authored replay files (content/replays/*.json, copied by the build to
// <resources>/replays/ with their rendered icons). A file holds one replay as a JSON object:
//
//   {"seed": 1234, "lineNumber": 4,
//    "grid": [".......", ... 20 rows, the top row first, '.' empty, '0'-'4' a tile ...],
//    "moves": [{"sourceCol": 2, "destCol": 5, "moveTime": 1.5}, {"sourceCol": -1, "destCol": -1, ...}],
//    "comments": [{"text": "REPLAY_COMBO_1", "isLocalized": true, "duration": 5.0}],
//    "icon": "combo"}
//
// Everything is checked before the game sees it: the size of the file and of every list, the grid's
// size and characters (a settled board: no tile over a hole, none above the playing rows), columns,
// times and texts; no member may be unknown or missing. The first fault refuses the file with a message
// naming the file and the entry ("combo.json: moves[3] has destCol 9 (expected -1 to 6)"). docs/replays.md
// describes the format. Depends on nlohmann-json, the board (Grid, StaticData), skins (SkinIcon) and
// platform/core (Resources, Log).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "replay/ReplayData.h"

namespace Stackrise {

// What reading one replay gave: the replay and the name of its icon, or the reason it was refused.
struct ReplayReadResult {
    ReplayData replay;
    std::string iconName;  // the picture <folder>/<iconName>.png
    std::string error;     // empty when the file was read
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

class ReplayAsset {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;  // a replay file's largest size
    static constexpr std::size_t kMaxMoves = 1000;
    static constexpr std::size_t kMaxComments = 100;
    static constexpr std::size_t kMaxTextBytes = 500;  // a comment's text or key
    static constexpr std::size_t kMaxIconName = 64;
    static constexpr float kMaxSeconds = 60.0f;            // a move's pause or a comment's duration
    static constexpr int32_t kMaxLineNumber = 1000000000;  // far from the int32 end, however long it plays
    static constexpr const char* kFolderName = "replays";  // under the resources folder

    // Parses a replay text; sourceName (the file's name) starts every error.
    [[nodiscard]] static ReplayReadResult Parse(std::string_view text, const std::string& sourceName);
    // Reads and parses the file at path (named by its file name in errors).
    [[nodiscard]] static ReplayReadResult ReadFile(const std::filesystem::path& path);
    // Every *.json of folder in the order of their file names, with their icons; a file that cannot be
    // read is logged and left out, so the others keep playing.
    [[nodiscard]] static std::vector<ReplayData> LoadFolder(const std::filesystem::path& folder);
    // <Resources root>/replays.
    [[nodiscard]] static std::filesystem::path DefaultFolder();
};

}  // namespace Stackrise
