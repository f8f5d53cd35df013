// The property the replay asset fuzz target checks, shared with the test that replays kept inputs: any
// text either is refused with a message that starts with the file's name, or reads into a replay that
// keeps every limit the game relies on — a 7 x 20 grid of tile types 0 to 4 standing on each other,
// nothing above the playing rows, columns -1 to 6, times from 0 to 60 seconds, lists within their sizes
// — so playing it can never index outside the board.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "board/StaticData.h"
#include "replay/ReplayAsset.h"

namespace ReplayAssetCheck {

enum class Outcome { Refused, Read, Broken };

inline bool WithinLimits(const Stackrise::ReplayReadResult& read) {
    using Stackrise::ReplayAsset;
    const Stackrise::StaticData& tuning = Stackrise::kDefaultStaticData;
    const Stackrise::ReplayData& replay = read.replay;
    if (!replay.grid || replay.grid->width != tuning.BoardWidth ||
        replay.grid->height != 2 * tuning.BoardHeight)
        return false;
    for (int32_t x = 0; x < replay.grid->width; ++x) {
        for (int32_t y = 0; y < replay.grid->height; ++y) {
            const auto& tile = replay.grid->Item(x, y);
            if (!Stackrise::HasTile(tile)) continue;
            if (tile->type < 0 || tile->type > 4 || y >= tuning.BoardTotalHeight()) return false;
            if (tile->position.x != x || tile->position.y != y) return false;
            if (y > 0 && !Stackrise::HasTile(replay.grid->Item(x, y - 1))) return false;
        }
    }
    if (replay.lineNumber <= tuning.BoardPreviewRows || replay.lineNumber > ReplayAsset::kMaxLineNumber)
        return false;
    if (replay.moves.size() > ReplayAsset::kMaxMoves || replay.comments.size() > ReplayAsset::kMaxComments)
        return false;
    auto seconds = [](float value) {
        return std::isfinite(value) && value >= 0.0f && value <= ReplayAsset::kMaxSeconds;
    };
    for (const auto& move : replay.moves) {
        if (move.sourceCol < -1 || move.sourceCol >= tuning.BoardWidth) return false;
        if (move.destCol < -1 || move.destCol >= tuning.BoardWidth) return false;
        if ((move.sourceCol == -1) != (move.destCol == -1) || !seconds(move.moveTime)) return false;
    }
    for (const auto& comment : replay.comments) {
        if (comment.text.empty() || comment.text.size() > ReplayAsset::kMaxTextBytes ||
            !seconds(comment.duration))
            return false;
    }
    return !read.iconName.empty() && read.iconName.size() <= ReplayAsset::kMaxIconName &&
           read.iconName.find_first_of("./\\") == std::string::npos;
}

inline Outcome Check(const std::uint8_t* data, std::size_t size) {
    const Stackrise::ReplayReadResult read = Stackrise::ReplayAsset::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!read.Ok()) return read.error.starts_with("fuzz.json: ") ? Outcome::Refused : Outcome::Broken;
    return WithinLimits(read) ? Outcome::Read : Outcome::Broken;
}

}  // namespace ReplayAssetCheck
