// Which kind of line a number gets, and its colours.
#include "board/LevelMap.h"

#include "board/StaticData.h"

namespace Stackrise {

namespace {

constexpr int32_t kFirstFourColourLine = 10;  // lines: 0 to 9 draw three colours, later lines four
constexpr int32_t kEarlyColours = 3;          // colours of lines 0 to 9
constexpr int32_t kLaterColours = 4;          // colours from line 10 on

}  // namespace

void LevelMap::LoadLevel(int32_t l) {
    currentLevel = LevelData::GenerateClassicLevel(l);
}

bool LevelMap::IsWhiteLine(int32_t lineNumber, int32_t whiteLineFactor) {
    if (lineNumber < 1) return false;
    // A zero interval leaves the line number itself as the remainder, which is never 0 from line 1 on.
    if (whiteLineFactor == 0) return false;
    return lineNumber % whiteLineFactor == 0;
}

std::optional<std::vector<int32_t>> LevelMap::GetLine(int32_t lineNumber) {
    if (!currentLevel.IsInfinite() && lineNumber > currentLevel.numberOfLines) return std::nullopt;
    currentLevel.numberOfColors = lineNumber < kFirstFourColourLine ? kEarlyColours : kLaterColours;
    if (IsWhiteLine(lineNumber, kDefaultStaticData.WhiteLineFactor))
        return currentLevel.GenerateBlank(lineNumber);
    if (lineNumber == currentLevel.numberOfLines) return currentLevel.GenerateBlank(lineNumber);
    return currentLevel.GenerateLine(lineNumber);
}

}  // namespace Stackrise
