// BoardInputTouch: owns the touch areas of the board columns and turns their gestures into the column
// events of the event service: ColumnSelectedEvent (hold), ColumnSlideEvent (slide), ColumnDropEvent
// (drop), all refused while the board executes commands (InputBlockEvent). When created it makes one
// area per column from the columnInput template under touchZone, whose layout (a HorizontalLayout in the
// game scene) places them side by side, column 0 at the left.
// Settings: touchZone (parent of the areas), columnInput (template name of one area).
// Depends on the event service, DataCenter (board width), platform/core (scene, templates), ColumnInput.
#pragma once

#include <cstdint>
#include <string>

#include "events/InputEvents.h"
#include "platform/core/Component.h"

namespace Platform {
class SceneNode;
}

namespace Stackrise {

// The board's touch input.
class BoardInputTouch : public Platform::Behaviour {
public:
    Platform::SceneNode* touchZone = nullptr;  // parent under which the column areas are created
    std::string columnInput;                   // template of one column's area (default: ColumnInput's)
    bool isBlocked = false;                    // true while the board executes commands

    BoardInputTouch();

    // Refused (false) while blocked; otherwise raises ColumnSelectedEvent and returns its answer.
    bool OnHold(int32_t columnId);
    // Unless blocked, raises ColumnSlideEvent(currentColumn, ColNumber).
    void OnSlide(int32_t currentColumn, int32_t ColNumber);
    // Unless blocked, raises ColumnDropEvent(source, current).
    void OnDrop(int32_t source, int32_t current);
    // Blocks or unblocks; blocking also ends a drag without any event.
    void HandleInputBlockEvent(Nuvik::EventsService::InputBlockEvent& evt);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Stackrise
