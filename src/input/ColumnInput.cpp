// The touch area of one column; see ColumnInput.h.
#include "input/ColumnInput.h"

#include "events/EventDispatcher.h"
#include "input/BoardInputTouch.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"
#include "platform/core/ui/Graphic.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::InputDownEvent;

namespace {
// The shared drag lives beside the engine; a reset of the engine starts it over.
const int resetHandler = Platform::Engine::AddResetHandler([] { ColumnInput::ResetShared(); });
}  // namespace

void ColumnInput::ResetShared() {
    sourceColumn = 0;
    currentColumn = 0;
    _dragging = false;
    _waiting = false;
    ++_releaseGeneration;
}

void ColumnInput::OnPointerDown(Platform::PointerEventData&) {
    EventDispatcher::Raise(InputDownEvent());
    _waiting = false;  // a pending delayed drop is cancelled
    ++_releaseGeneration;
    if (_dragging) {
        Enter();
        return;
    }
    sourceColumn = currentColumn = _colNumber;
    _dragging = columnInputController != nullptr && columnInputController->OnHold(_colNumber);
}

void ColumnInput::OnPointerEnter(Platform::PointerEventData& data) {
    // The press itself acts as an entering, after its InputDownEvent (OnPointerDown).
    if (!data.atPress) Enter();
}

void ColumnInput::Enter() {
    if (!_dragging || _colNumber == currentColumn) return;
    if (columnInputController != nullptr) columnInputController->OnSlide(currentColumn, _colNumber);
    currentColumn = _colNumber;
}

void ColumnInput::OnPointerUp(Platform::PointerEventData&) {
    if (_dragging) StartTask(WaitNFramesAndDrop(kDropDelayFrames));
}

Platform::Task ColumnInput::WaitNFramesAndDrop(int nFrames) {
    _waiting = true;
    const std::uint64_t release = ++_releaseGeneration;
    for (int i = 0; i < nFrames; ++i) co_await Platform::WaitEndOfFrame{};
    if (!_waiting || release != _releaseGeneration) co_return;  // a press came in between
    if (columnInputController != nullptr) columnInputController->OnDrop(sourceColumn, currentColumn);
    _dragging = false;
    _waiting = false;
}

Platform::SceneNode& ColumnInput::Build(Platform::SceneNode* parent) {
    auto& node = Platform::Engine::ActiveScene().CreateNode(kTemplateName, parent);
    node.AddRectTransform().StretchToParent();
    node.AddComponent<Platform::TouchArea>();
    node.AddComponent<ColumnInput>();
    return node;
}

void ColumnInput::RegisterTemplate() {
    if (!Platform::Templates::Contains(kTemplateName)) Platform::Templates::Register(kTemplateName, &Build);
}

}  // namespace Stackrise
