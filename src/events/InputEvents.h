// Input events: column hold, slide and drop from touch input, the automatic player or a replay; the
// pass button; input blocking while the board executes; raw touches of a column. Depends on IEvent.h.
#pragma once

#include <cstdint>

#include "events/IEvent.h"

namespace Nuvik::EventsService {

// A column was taken hold of. The handler answers through IsColumnSelected, which the raiser reads
// after Raise returns.
class ColumnSelectedEvent : public IEvent {
public:
    explicit ColumnSelectedEvent(std::int32_t columnId) : columnId(columnId) {}

    // True when the column has tiles that can be picked up; false until a handler says so.
    [[nodiscard]] bool IsColumnSelected() const { return _isColumnSelected; }
    void SetIsColumnSelected(bool value) { _isColumnSelected = value; }

    std::int32_t columnId;  // column index

private:
    bool _isColumnSelected = false;
};

// The held column is now over another column.
class ColumnSlideEvent : public IEvent {
public:
    ColumnSlideEvent(std::int32_t sourceColumnId, std::int32_t destColumnId)
        : sourceColumnId(sourceColumnId), destColumnId(destColumnId) {}

    std::int32_t sourceColumnId;  // column index of the held column
    std::int32_t destColumnId;    // column index under the finger
};

// The held column was released over a column.
class ColumnDropEvent : public IEvent {
public:
    ColumnDropEvent(std::int32_t sourceColumnId, std::int32_t destColumnId)
        : sourceColumnId(sourceColumnId), destColumnId(destColumnId) {}

    std::int32_t sourceColumnId;  // column index of the held column
    std::int32_t destColumnId;    // column index it was released over
};

// The pass button was used: a new line without a move.
class PressNewLineButtonEvent : public IEvent {};

// The board started (block true) or stopped (block false) executing commands.
class InputBlockEvent : public IEvent {
public:
    explicit InputBlockEvent(bool block) : block(block) {}

    bool block;  // true while input must be ignored
};

// A finger went down on a column.
class InputDownEvent : public IEvent {};

}  // namespace Nuvik::EventsService
