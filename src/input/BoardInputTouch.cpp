// The board's touch input; see BoardInputTouch.h.
#include "input/BoardInputTouch.h"

#include "events/EventDispatcher.h"
#include "game/DataCenter.h"
#include "input/ColumnInput.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"

namespace Stackrise {

using Nuvik::EventsService::ColumnDropEvent;
using Nuvik::EventsService::ColumnSelectedEvent;
using Nuvik::EventsService::ColumnSlideEvent;
using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::InputBlockEvent;

BoardInputTouch::BoardInputTouch() : columnInput(ColumnInput::kTemplateName) {}

void BoardInputTouch::Awake() {
    // Must come before the loop, which instantiates the default template by name.
    ColumnInput::RegisterTemplate();
    const auto staticData = DataCenter::StaticData();
    const int32_t width = staticData ? staticData->BoardWidth : kDefaultStaticData.BoardWidth;
    if (touchZone == nullptr) {
        Platform::Log::Error("INPUT: BoardInputTouch has no touchZone -> no column areas");
    } else {
        for (int32_t i = 0; i < width; ++i) {
            Platform::SceneNode* area = Platform::Templates::Instantiate(columnInput, touchZone);
            ColumnInput* column = area != nullptr ? area->GetComponentInChildren<ColumnInput>(true) : nullptr;
            if (column == nullptr) {
                Platform::Log::Error("INPUT: template '" + columnInput + "' has no ColumnInput -> column " +
                                     std::to_string(i) + " has no touch area");
                // Only this column goes without a touch area; the others keep their own numbers,
                // so a failure at 2 still leaves column 3 numbered 3.
                continue;
            }
            column->SetColNumber(i);
            column->Initialize(this);
        }
    }
    // Registered even when no areas could be made, which matches the unconditional removal in
    // OnDestroy.
    EventDispatcher::RegisterEventHandler<InputBlockEvent>(this, &BoardInputTouch::HandleInputBlockEvent);
}

void BoardInputTouch::OnDestroy() {
    EventDispatcher::UnregisterEventHandler<InputBlockEvent>(this);
}

// ColumnInput stores the result as its dragging flag, so a refused hold starts no drag, and the
// slides and the drop that would follow are not sent.
bool BoardInputTouch::OnHold(int32_t columnId) {
    if (isBlocked) return false;
    // A named event, because the handlers' answer is read back from it after Raise returns.
    ColumnSelectedEvent evt(columnId);
    EventDispatcher::Raise(evt);
    return evt.IsColumnSelected();
}

void BoardInputTouch::OnSlide(int32_t currentColumn, int32_t ColNumber) {
    if (isBlocked) return;
    EventDispatcher::Raise(ColumnSlideEvent(currentColumn, ColNumber));
}

void BoardInputTouch::OnDrop(int32_t source, int32_t current) {
    if (isBlocked) return;
    EventDispatcher::Raise(ColumnDropEvent(source, current));
}

void BoardInputTouch::HandleInputBlockEvent(InputBlockEvent& evt) {
    isBlocked = evt.block;
    // With the drag ended, a later release starts no drop, and unblocking does not bring the drag
    // back. A drop already pending from an earlier release still reaches OnDrop, which refuses it
    // while the block lasts.
    if (evt.block) ColumnInput::SetDragging(false);
}

}  // namespace Stackrise
