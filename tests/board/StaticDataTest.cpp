// The tuning record: its fields in declared order with the values construction gives.
#include <gtest/gtest.h>

#include "board/StaticData.h"

using Stackrise::StaticData;

TEST(StaticData, ConstructionGivesTheTuningValuesInDeclaredOrder) {
    // A structured binding lists the fields in declaration order, so a missing, extra or swapped field
    // fails to compile or fails here.
    const auto [previewRows, width, height, blank, whiteLine, undoStart, undoRecharge, undoMax, undosOnFail,
                maxCombo, gameTime] = StaticData{};
    EXPECT_EQ(previewRows, 3);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 10);
    EXPECT_EQ(blank, 4);
    EXPECT_EQ(whiteLine, 25);
    EXPECT_EQ(undoStart, 3);
    EXPECT_EQ(undoRecharge, 0);
    EXPECT_EQ(undoMax, 3);
    EXPECT_EQ(undosOnFail, 3);
    EXPECT_EQ(maxCombo, 7);
    EXPECT_EQ(gameTime, 120);
}

TEST(StaticData, BoardTotalHeightIsPreviewPlusPlayingRows) {
    EXPECT_EQ(StaticData{}.BoardTotalHeight(), 13);
    StaticData custom;
    custom.BoardHeight = 5;
    custom.BoardPreviewRows = 2;
    EXPECT_EQ(custom.BoardTotalHeight(), 7);
    static_assert(Stackrise::kDefaultStaticData.BoardTotalHeight() == 13);
}
