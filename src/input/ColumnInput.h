// ColumnInput: the touch area of one board column. It receives the pointer's pressed, entered and
// released notifications for its area and plays its part in the one drag shared by all columns (static
// state): a press picks up the column (through BoardInputTouch::OnHold), entering another column while
// held slides there, a release drops after three frames — unless a new press comes first, which goes on
// with the same drag. The automatic player and the title view write the shared state too, so a touch
// can take over a drag they began.
// Depends on the event service, platform/core (components, frame tasks, pointer handlers, templates).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"
#include "platform/core/input/PointerEvents.h"

namespace Platform {
class SceneNode;
}

namespace Stackrise {

class BoardInputTouch;

// The touch area of one column.
class ColumnInput : public Platform::Behaviour,
                    public Platform::IPointerDownHandler,
                    public Platform::IPointerEnterHandler,
                    public Platform::IPointerUpHandler {
public:
    static constexpr const char* kTemplateName = "ColumnInput";
    static constexpr int32_t kDropDelayFrames = 3;  // frames between a release and its drop

    BoardInputTouch* columnInputController = nullptr;        // the owner that turns gestures into events
    Platform::Color sourceColor = Platform::Color::White();  // not used by any rule

    // Shared by every column: one drag spans all areas.
    static inline int32_t sourceColumn = 0;   // column where the current drag picked its tiles up
    static inline int32_t currentColumn = 0;  // column the drag is over now

    // A drag is in progress (tiles are held).
    [[nodiscard]] static bool Dragging() { return _dragging; }
    static void SetDragging(bool dragging) { _dragging = dragging; }
    // A release happened and its delayed drop is pending.
    [[nodiscard]] static bool Waiting() { return _waiting; }
    static void SetWaiting(bool waiting) { _waiting = waiting; }
    // Forgets any drag (the engine's reset does this).
    static void ResetShared();

    [[nodiscard]] int32_t ColNumber() const { return _colNumber; }
    void SetColNumber(int32_t column) { _colNumber = column; }

    void Initialize(BoardInputTouch* cic) { columnInputController = cic; }

    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerEnter(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;

    // Frame task: marks the drop pending, waits for the end of nFrames frames, then drops unless a press
    // came in between.
    Platform::Task WaitNFramesAndDrop(int nFrames);

    // The default area template: a node with a rect, an invisible touch area and this component.
    static Platform::SceneNode& Build(Platform::SceneNode* parent);
    // Registers Build as kTemplateName unless a template of that name exists.
    static void RegisterTemplate();

private:
    void Enter();

    int32_t _colNumber = 0;
    static inline bool _dragging = false;
    static inline bool _waiting = false;
    // Counts presses: a pending drop belongs to the release that started it and is void once a later
    // press (or release) came, so two releases within the delay never drop twice.
    static inline std::uint64_t _releaseGeneration = 0;
};

}  // namespace Stackrise
