// The tuning values that outlive a build: a replay is only a seed, a line number and a grid, so it
// plays back the same game only with the same board size, preview rows, blank colour and white-line
// interval; stored best scores compare games of the same length. Values read by no rule are not pinned.
#include <gtest/gtest.h>

#include "board/StaticData.h"

using Stackrise::kDefaultStaticData;

TEST(StaticData, TheValuesReplaysAndStoredScoresDependOn) {
    EXPECT_EQ(kDefaultStaticData.BoardWidth, 7);
    EXPECT_EQ(kDefaultStaticData.BoardHeight, 10);
    EXPECT_EQ(kDefaultStaticData.BoardPreviewRows, 3);
    EXPECT_EQ(kDefaultStaticData.BoardTotalHeight(), 13) << "the overflow row";
    EXPECT_EQ(kDefaultStaticData.BlankColor, 4);
    EXPECT_EQ(kDefaultStaticData.WhiteLineFactor, 25);
    EXPECT_EQ(kDefaultStaticData.GameTime, 120);
}
