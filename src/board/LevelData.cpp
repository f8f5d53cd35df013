// Line generation from the level's own seeded generator: line n uses draws n * width to n * width + width - 1.
#include "board/LevelData.h"

#include <algorithm>

#include "board/StaticData.h"

namespace Stackrise {

LevelData::LevelData(int32_t levelID, int32_t width, int32_t lines, int32_t colors, int32_t seed, int32_t two,
                     int32_t three)
    : ID(levelID),
      numberOfLines(lines),
      width(width),
      numberOfColors(colors),
      seed(seed),
      twoStarRating(two),
      threeStarRating(three) {}

LevelData LevelData::GenerateClassicLevel(int32_t levelID) {
    return LevelData(levelID, 7, kEndless, 4, levelID, -14, -21);
}

std::vector<int32_t> LevelData::GenerateLine(int32_t lineNumber) {
    const int32_t expected = static_cast<int32_t>(static_cast<uint32_t>(lastGeneratedLine) + 1u);
    if (lineNumber != expected) ResetRNG(lineNumber);
    lastGeneratedLine = lineNumber;

    std::vector<int32_t> colours(std::size_t(std::max(width, 0)));
    for (int32_t& colour : colours) colour = rng.Range(0, numberOfColors);

    // A negative line is built from the first draws, so the generator is not where "the line after
    // it" starts: forget the position so the next line re-seeds instead of reading the wrong draws.
    if (lineNumber < 0) lastGeneratedLine = kNoLineGenerated;
    return colours;
}

void LevelData::ResetRNG(int32_t lineNumber) {
    if (lastGeneratedLine >= lineNumber) {
        rng.InitState(seed);
        lastGeneratedLine = -1;
    }
    // Skips width draws for every line between, in one jump rather than draw by draw, so even the
    // largest line number is reached at once. 64-bit arithmetic: the line count can exceed int32.
    const int64_t skippedLines = int64_t(lineNumber) - 1 - int64_t(lastGeneratedLine);
    if (skippedLines > 0) {
        rng.Advance(uint64_t(skippedLines) * uint64_t(std::max(width, 0)));
        lastGeneratedLine = lineNumber - 1;
    }
}

std::vector<int32_t> LevelData::GenerateBlank(int32_t) const {
    return std::vector<int32_t>(std::size_t(std::max(width, 0)), kDefaultStaticData.BlankColor);
}

}  // namespace Stackrise
