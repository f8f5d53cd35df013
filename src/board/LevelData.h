// LevelData: the parameters of one level and its own line generator (a Nuvik::Math::RandomGenerator),
// which it fast-forwards when a line is asked for out of order. Owning the generator keeps each level's
// lines a function of its seed alone, whatever other levels deal meanwhile. Reads BlankColor from the
// default StaticData.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "board/RandomGenerator.h"

namespace Stackrise {

// One level: its size, colours and seed, and which line its generator drew last.
struct LevelData {
    static constexpr int32_t kNoLineGenerated = std::numeric_limits<int32_t>::max();
    static constexpr int32_t kEndless = -1;  // numberOfLines of a level that never ends

    int32_t ID = 0;  // level identifier
    int32_t numberOfLines = kEndless;
    int32_t width = 7;            // tiles per generated line
    int32_t numberOfColors = 4;   // a line draws colours 0 to numberOfColors - 1
    int32_t seed = 0;             // seed of the line sequence
    int32_t twoStarRating = 0;    // rating threshold; no rule reads it
    int32_t threeStarRating = 0;  // rating threshold; no rule reads it
    int32_t lastGeneratedLine = kNoLineGenerated;
    Nuvik::Math::RandomGenerator rng;  // this level's line generator; seeded by the first line it deals

    LevelData() = default;
    LevelData(int32_t levelID, int32_t width, int32_t lines, int32_t colors, int32_t seed, int32_t two,
              int32_t three);

    // The endless level of the game, seeded by its id.
    [[nodiscard]] static LevelData GenerateClassicLevel(int32_t levelID);

    [[nodiscard]] bool IsInfinite() const { return numberOfLines == kEndless; }

    // The colours of line lineNumber: draws lineNumber * width onward of the sequence of seed,
    // whatever order lines are asked for in (negative lines all take the first draws).
    [[nodiscard]] std::vector<int32_t> GenerateLine(int32_t lineNumber);
    // Puts the level's generator where line lineNumber starts, re-seeding when it is already past it.
    void ResetRNG(int32_t lineNumber);
    // width entries of the blank colour; the generator is untouched.
    [[nodiscard]] std::vector<int32_t> GenerateBlank(int32_t lineNumber) const;
};

}  // namespace Stackrise
