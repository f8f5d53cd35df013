// Line generation: fixed colours per (seed, line) in any request order, three then four colours, white
// lines, finite levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/LevelMap.h"
#include "board/Random.h"

using Stackrise::LevelData;
using Stackrise::LevelMap;
using Line = std::vector<int32_t>;

namespace {

LevelMap Loaded(int32_t seed) {
    LevelMap map;
    map.LoadLevel(seed);
    return map;
}

// Line n of a seed computed apart from the generator the map under test uses: draws
// n * 7 to n * 7 + 6 of the sequence, each taken modulo the number of colours.
Line FromDraws(int32_t seed, int32_t line, int32_t colours) {
    uint64_t state = uint64_t(int64_t(seed));
    const auto next = [&state] {
        state = (state * 1103515245u + 12345u) % 2147483647u;
        return int32_t(state);
    };
    for (int64_t i = 0; i < int64_t(line) * 7; ++i) next();
    Line values;
    for (int i = 0; i < 7; ++i) values.push_back(next() % colours);
    return values;
}

}  // namespace

TEST(LevelMap, SeedOneDealsTheKnownFirstLines) {
    LevelMap map = Loaded(1);
    EXPECT_EQ(map.GetLine(0), (Line{0, 0, 2, 0, 2, 0, 2}));
    EXPECT_EQ(map.GetLine(1), (Line{0, 2, 1, 0, 1, 1, 2}));
}

TEST(LevelMap, EveryLineIsAFunctionOfSeedAndNumberWhateverTheOrder) {
    LevelMap map = Loaded(42);
    const Line line1 = *map.GetLine(1);
    const Line line2 = *map.GetLine(2);
    EXPECT_EQ(map.GetLine(0), FromDraws(42, 0, 3));
    EXPECT_EQ(map.GetLine(1), line1) << "asked again after line 0";
    EXPECT_EQ(map.GetLine(2), line2);
    EXPECT_EQ(line2, FromDraws(42, 2, 3));

    // Far lines, forward then back, and a fresh map starting in the middle.
    EXPECT_EQ(map.GetLine(57), FromDraws(42, 57, 4));
    EXPECT_EQ(map.GetLine(11), FromDraws(42, 11, 4));
    EXPECT_EQ(map.GetLine(123457), FromDraws(42, 123457, 4));
    EXPECT_EQ(Loaded(42).GetLine(57), FromDraws(42, 57, 4));
}

// Two line sources dealing at the same time (the running game and the automatic player's board logic,
// given a level of its own) each keep to their own seed's sequence, and so does the process-wide
// generator: a source dealing its next line in sequence must not continue from the other's draws.
TEST(LevelMap, TwoSourcesDealingInTurnDoNotShareTheirGenerator) {
    LevelMap game = Loaded(42);
    (void)game.GetLine(0);
    for (int32_t n = 1; n < 30; ++n) {
        LevelMap other = Loaded(int32_t(1000 + n));
        (void)other.GetLine(n);  // re-seeds and fast-forwards its own generator
        Nuvik::Math::Random::InitState(7);
        (void)Nuvik::Math::Random::Next();
        EXPECT_EQ(game.GetLine(n), n == 25 ? Line(7, 4) : FromDraws(42, n, n < 10 ? 3 : 4)) << "line " << n;
    }
}

TEST(LevelMap, EarlyLinesUseThreeColoursLaterLinesFour) {
    bool sawFourthColour = false;
    for (int32_t seed = 0; seed < 20; ++seed) {
        LevelMap map = Loaded(seed);
        for (int32_t n = 0; n < 24; ++n) {
            const Line line = *map.GetLine(n);
            const int32_t highest = *std::max_element(line.begin(), line.end());
            EXPECT_LE(highest, n < 10 ? 2 : 3) << "seed " << seed << " line " << n;
            sawFourthColour |= highest == 3;
        }
        EXPECT_EQ(map.currentLevel.numberOfColors, 4);
    }
    EXPECT_TRUE(sawFourthColour);
}

TEST(LevelMap, WhiteLinesAreBlankAndStillUseTheirDraws) {
    LevelMap map = Loaded(7);
    for (int32_t n = 0; n < 25; ++n) (void)map.GetLine(n);
    EXPECT_EQ(map.GetLine(25), Line(7, 4));
    EXPECT_EQ(map.GetLine(26), FromDraws(7, 26, 4)) << "line 26 as if 25 had been drawn";
    EXPECT_EQ(map.GetLine(50), Line(7, 4));
    EXPECT_NE(map.GetLine(0), Line(7, 4)) << "line 0 is never white";

    struct Case {
        int32_t line;
        int32_t factor;
        bool white;
    } cases[] = {{25, 25, true},   {75, 25, true}, {0, 25, false}, {24, 25, false},
                 {-25, 25, false}, {5, 0, false},  {1, 1, true},   {9, 3, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelMap::IsWhiteLine(c.line, c.factor), c.white) << c.line << " rem " << c.factor;
    }
}

TEST(LevelMap, TheClassicLevelIsEndless) {
    const LevelData level = LevelData::GenerateClassicLevel(-9);
    EXPECT_EQ(level.ID, -9);
    EXPECT_EQ(level.seed, -9);
    EXPECT_EQ(level.numberOfColors, 4);
    EXPECT_EQ(level.numberOfLines, -1);
    EXPECT_EQ(level.width, 7);
    EXPECT_EQ(level.twoStarRating, -14);
    EXPECT_EQ(level.threeStarRating, -21);
    EXPECT_EQ(level.lastGeneratedLine, 2147483647);
    EXPECT_TRUE(level.IsInfinite());

    LevelMap map = Loaded(-9);
    for (int32_t n : {0, 1, 2147483647, 100000}) EXPECT_TRUE(map.GetLine(n).has_value()) << n;
}

TEST(LevelMap, AFiniteLevelEndsWithABlankLine) {
    LevelMap map;
    map.currentLevel = LevelData(1, 5, 12, 4, 3, 0, 0);
    EXPECT_FALSE(map.currentLevel.IsInfinite());
    EXPECT_EQ(map.GetLine(11)->size(), 5u);
    EXPECT_EQ(map.GetLine(12), Line(5, 4));
    EXPECT_EQ(map.GetLine(13), std::nullopt);
}

TEST(LevelMap, BlankLinesLeaveTheGeneratorAlone) {
    LevelData level = LevelData::GenerateClassicLevel(3);
    (void)level.GenerateLine(0);
    EXPECT_EQ(level.GenerateBlank(0), Line(7, 4));
    EXPECT_EQ(level.lastGeneratedLine, 0);
    level.numberOfColors = 4;
    EXPECT_EQ(level.GenerateLine(1), FromDraws(3, 1, 4)) << "line 1 follows without a re-seed";
}

TEST(LevelMap, NegativeLinesDoNotShiftLaterLines) {
    LevelMap map = Loaded(5);
    const Line expected0 = FromDraws(5, 0, 3);
    (void)map.GetLine(-3);
    (void)map.GetLine(-2);
    EXPECT_EQ(map.GetLine(0), expected0);
    EXPECT_EQ(map.GetLine(1), FromDraws(5, 1, 3));
}
