// The event catalogue: constructors set their fields, the others start empty.
#include <gtest/gtest.h>

#include "events/Events.h"

namespace Nuvik::EventsService {
namespace {

// A class that lost its IEvent base could no longer be raised or registered for.
static_assert(RaisableEvent<StaticDataLoadedEvent> && RaisableEvent<PlayerDataLoadedEvent> &&
              RaisableEvent<GameDataLoadedEvent> && RaisableEvent<SoundDataModifiedEvent> &&
              RaisableEvent<SkinModifiedEvent> && RaisableEvent<ScoreAccumulateEvent> &&
              RaisableEvent<ComboFactorUpdateEvent> && RaisableEvent<ScoreUpdateEvent> &&
              RaisableEvent<MoveDataEvent> && RaisableEvent<EndOfTurnEvent> && RaisableEvent<GameOverEvent> &&
              RaisableEvent<LevelFailedEvent> && RaisableEvent<PressUndoButtonEvent> &&
              RaisableEvent<UndoStartEvent> && RaisableEvent<UndoFinishEvent> &&
              RaisableEvent<ColumnSelectedEvent> && RaisableEvent<ColumnSlideEvent> &&
              RaisableEvent<ColumnDropEvent> && RaisableEvent<PressNewLineButtonEvent> &&
              RaisableEvent<InputBlockEvent> && RaisableEvent<InputDownEvent>);

TEST(Events, ConstructorsSetTheirFieldsAndTheRestStartEmpty) {
    EXPECT_EQ(ScoreAccumulateEvent(12).deletedTilesCount, 12);
    EXPECT_EQ(ColumnSelectedEvent(3).columnId, 3);
    EXPECT_FALSE(ColumnSelectedEvent(3).IsColumnSelected());

    const ColumnSlideEvent slide(1, 4);
    const ColumnDropEvent drop(6, 0);
    EXPECT_EQ(slide.sourceColumnId, 1);
    EXPECT_EQ(slide.destColumnId, 4);
    EXPECT_EQ(drop.sourceColumnId, 6);
    EXPECT_EQ(drop.destColumnId, 0);

    EXPECT_TRUE(InputBlockEvent(true).block);
    EXPECT_FALSE(InputBlockEvent(false).block);
    EXPECT_FALSE(UndoStartEvent().isShortUndo);
    EXPECT_EQ(MoveDataEvent().moveData, nullptr);
}

}  // namespace
}  // namespace Nuvik::EventsService
