// The event catalogue: every event can be raised, and the defaults its raisers rely on.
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

// Defaults that raisers rely on: a column selection nobody answers leaves the column unselected
// (touch input then ignores the hold), and the revival after an overflow raises its undo start without
// setting anything, which must read as a full undo, not a pass taken back.
TEST(Events, DefaultsTheRaisersRelyOn) {
    ColumnSelectedEvent unanswered(3);
    EventDispatcher::RemoveAllHandlers<ColumnSelectedEvent>();
    EventDispatcher::Raise(unanswered);
    EXPECT_FALSE(unanswered.IsColumnSelected());
    EXPECT_FALSE(UndoStartEvent().isShortUndo);
}

}  // namespace
}  // namespace Nuvik::EventsService
