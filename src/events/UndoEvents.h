// Undo events: the undo button's request and the start and end of an undo. Depends on IEvent.h.
#pragma once

#include "events/IEvent.h"

namespace Nuvik::EventsService {

// The player (or a replay) asked to take back a turn.
class PressUndoButtonEvent : public IEvent {};

// An undo begins.
class UndoStartEvent : public IEvent {
public:
    UndoStartEvent() = default;

    bool isShortUndo = false;  // true when the turn taken back was a pass
};

// An undo has finished.
class UndoFinishEvent : public IEvent {};

}  // namespace Nuvik::EventsService
