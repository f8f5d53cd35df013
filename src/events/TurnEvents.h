// Turn and score events: raised by the turn driver and the game data during a turn and at game over.
// MoveDataEvent carries the game's move record, only forward-declared here so that the event library
// stays free of the game library. Depends on IEvent.h and the standard library.
#pragma once

#include <cstdint>
#include <memory>

#include "events/IEvent.h"

namespace Stackrise {
struct MoveData;
}

namespace Nuvik::EventsService {

// After each removal step of a turn: the running total of tiles removed in that turn.
class ScoreAccumulateEvent : public IEvent {
public:
    explicit ScoreAccumulateEvent(std::int32_t deletedTilesCount) : deletedTilesCount(deletedTilesCount) {}

    std::int32_t deletedTilesCount;  // tiles
};

// The combo factor of the running game was set.
class ComboFactorUpdateEvent : public IEvent {};

// The score of the running game changed (a turn that moved tiles, or an undo taking a score back).
class ScoreUpdateEvent : public IEvent {};

// A move record was just appended to the game's move list.
class MoveDataEvent : public IEvent {
public:
    MoveDataEvent() = default;

    std::shared_ptr<Stackrise::MoveData> moveData;  // set by the raiser after construction
};

// A turn ended after its new line was shown (not raised when the turn overflowed first).
class EndOfTurnEvent : public IEvent {};

// The board overflowed or the clock ran out.
class GameOverEvent : public IEvent {};

// The game really ended: time is up, or the tutorial game is over.
class LevelFailedEvent : public IEvent {};

}  // namespace Nuvik::EventsService
