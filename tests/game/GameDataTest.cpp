// GameData: the scoring table (combo factor, score clamp, undo bookkeeping), move times kept to
// hundredths with halves to even, and the move log's events.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "events/Events.h"
#include "game/GameData.h"
#include "game/RoundingUtils.h"

namespace Stackrise {
namespace {

using namespace Nuvik::EventsService;

// Records the scoring events in raising order.
class ScoringEvents : public ::testing::Test {
protected:
    // Handlers live in the dispatcher, not in the fixture, and these capture this. They are
    // removed before the test so that none from elsewhere adds to log, and again afterwards so
    // that none refers to a destroyed fixture.
    void SetUp() override {
        EventDispatcher::RemoveAllHandlers();
        EventDispatcher::RegisterEventHandler<ComboFactorUpdateEvent>(this,
                                                                      [this] { log.push_back("combo"); });
        EventDispatcher::RegisterEventHandler<ScoreUpdateEvent>(this, [this] { log.push_back("score"); });
        // This handler needs the event itself, so it is wrapped in a std::function that takes it.
        // The move is copied, so raised does not depend on how long moveData stays valid.
        EventDispatcher::RegisterEventHandler<MoveDataEvent>(
            this,
            std::function<void(MoveDataEvent&)>([this](MoveDataEvent& e) { raised.push_back(*e.moveData); }));
    }
    void TearDown() override { EventDispatcher::RemoveAllHandlers(); }

    std::vector<std::string> log;
    std::vector<MoveData> raised;
};

TEST_F(ScoringEvents, HandleComboUpTable) {
    struct Case {
        int32_t factor, steps, expected;
    };
    // With 0 or 1 steps the factor falls by one but not below 1: 4 becomes 3. With more it grows
    // by steps minus one: 5 + 3 - 1 = 7. The last case stays at INT_MAX instead of overflowing.
    const Case cases[] = {{1, 0, 1}, {1, 1, 1}, {4, 0, 3}, {4, 1, 3},
                          {1, 3, 3}, {5, 3, 7}, {2, 2, 3}, {INT_MAX, 5, INT_MAX}};
    for (const Case& c : cases) {
        GameData data;
        data.comboFactor = c.factor;
        data.HandleComboUp(c.steps);
        EXPECT_EQ(data.comboFactor, c.expected) << "factor " << c.factor << ", steps " << c.steps;
    }
    // log runs on through the loop, so it holds one entry per case, including those where the
    // factor stayed the same.
    EXPECT_EQ(log, std::vector<std::string>(std::size(cases), "combo"));
}

TEST_F(ScoringEvents, AddScoreUsesTheCurrentFactorAndClamps) {
    struct Case {
        int32_t score, factor, tiles, expected;
    };
    // In the third case INT_MAX - 5 + 2 x 3 is just one past the limit. In the fourth the product
    // alone exceeds 32 bits, so the sum must be formed in a wider type before it is clamped. In
    // the last, 5 - 10 would be -5.
    const Case cases[] = {
        {10, 3, 4, 22},                // 4 tiles x factor 3
        {10, 3, 0, 10},                // nothing removed: unchanged, still raised
        {INT_MAX - 5, 2, 3, INT_MAX},  // beyond the largest 32-bit value: that value
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {5, 1, -10, 0},  // never below 0
    };
    for (const Case& c : cases) {
        GameData data;
        data.score = c.score;
        data.comboFactor = c.factor;
        data.AddScore(c.tiles);
        EXPECT_EQ(data.score, c.expected) << c.score << " + " << c.tiles << " x " << c.factor;
    }
    EXPECT_EQ(log, std::vector<std::string>(std::size(cases), "score"));
}

TEST_F(ScoringEvents, UseUndoResetsFactorCountsAndKeepsHighestLine) {
    GameData data;
    data.comboFactor = 6;
    data.lineNumber = 12;
    data.maxLineNumber = 9;
    // The current line, 12, is above the stored 9, so it becomes the new maximum.
    data.UseUndo();
    EXPECT_EQ(data.comboFactor, 1);
    EXPECT_EQ(data.undosUsed, 1);
    EXPECT_EQ(data.maxLineNumber, 12);
    data.lineNumber = 11;  // the undo removed a line; a second undo keeps the highest
    data.UseUndo();
    EXPECT_EQ(data.undosUsed, 2);
    EXPECT_EQ(data.maxLineNumber, 12);
    // The second undo raises the combo event although the factor was already 1, and neither undo
    // raises a score event.
    EXPECT_EQ(log, (std::vector<std::string>{"combo", "combo"}));
}

TEST(GameData, NewRecordAndLinesCleared) {
    GameData data;
    EXPECT_EQ(data.matchTime, 60.0f);
    EXPECT_TRUE(data.moves.empty());
    EXPECT_FALSE(data.IsTutorial());
    EXPECT_FALSE(data.IsCash());
    // LinesCleared is lineNumber less the 4 lines of the first fill, so it is negative until that
    // fill is done.
    EXPECT_EQ(data.LinesCleared(), -4);
    data.lineNumber = 4;  // after the first fill
    EXPECT_EQ(data.LinesCleared(), 0);
}

TEST(RoundingUtils, HalvesGoToTheEvenInteger) {
    EXPECT_EQ(RoundingUtils::RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundingUtils::RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundingUtils::RoundToInt(-2.5f), -2);
    EXPECT_EQ(RoundingUtils::RoundToInt(90.5f), 90);
    EXPECT_EQ(RoundingUtils::RoundToInt(91.5f), 92);
    EXPECT_EQ(RoundingUtils::RoundToInt(0.4f), 0);
    // Converting a float outside the int range, or NaN, with a plain cast is undefined in C++, so
    // both need a defined result: INT_MAX here and 0 for NaN.
    EXPECT_EQ(RoundingUtils::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(RoundingUtils::RoundToInt(std::nanf("")), 0);
}

TEST_F(ScoringEvents, MoveTimesAreKeptToHundredthsHalvesToEven) {
    GameData data;
    data.comboFactor = 2;
    data.score = 40;
    data.prevMoveTime = 1.0f;
    // 0.125 and 0.375 are exact in binary, so these are true halves: 12.5 goes down to 12 and 37.5
    // up to 38. MoveTime leaves prevMoveTime alone, so both are measured from 1.0.
    data.gameTime = 1.125f;  // 12.5 hundredths
    EXPECT_EQ(data.MoveTime(), 0.12f);
    data.gameTime = 1.375f;  // 37.5 hundredths
    EXPECT_EQ(data.MoveTime(), 0.38f);

    const MoveData& entry = data.AppendMove(3, 5);
    // The caller gives just 3 and 5; the factor, the score and the rounded time are taken from the
    // game at the moment of the call.
    EXPECT_EQ(entry, (MoveData{3, 5, 2, 40, 0.38f}));
    // kUndoColumn in both places marks the entry as an undo, which goes through the same log and
    // event as a move but is not a pass.
    data.AppendMove(MoveData::kUndoColumn, MoveData::kUndoColumn);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0], data.moves[0]);
    EXPECT_TRUE(raised[1].IsUndo());
    EXPECT_FALSE(raised[1].IsPass());
}

}  // namespace
}  // namespace Stackrise
