// ActivateOnUndo: the undo distortion and sound, switched by the undo events.
#include "effects/ActivateOnUndo.h"

#include "audio/SoundManager.h"
#include "events/EventDispatcher.h"
#include "events/Events.h"

namespace Stackrise {

using namespace Nuvik::EventsService;

void ActivateOnUndo::Awake() {
    EventDispatcher::RegisterEventHandler<UndoStartEvent>(this, &ActivateOnUndo::HandleExecuteUndoStartEvent);
    EventDispatcher::RegisterEventHandler<UndoFinishEvent>(
        this, std::function<void()>([this] { HandleExecuteUndoFinishEvent(); }));
    // An undo cut off by a new game or the end of the game never finishes: the picture must come to rest.
    EventDispatcher::RegisterEventHandler<GameDataLoadedEvent>(
        this, std::function<void()>([this] { SetEffect(false); }));
    EventDispatcher::RegisterEventHandler<LevelFailedEvent>(
        this, std::function<void()>([this] { SetEffect(false); }));
    if (effectProfile != nullptr) undoFX = effectProfile->undoFX;
    SetEffect(false);
}

void ActivateOnUndo::OnDestroy() {
    const void* target = static_cast<const void*>(this);
    EventDispatcher::UnregisterEventHandler<UndoStartEvent>(target);
    EventDispatcher::UnregisterEventHandler<UndoFinishEvent>(target);
    EventDispatcher::UnregisterEventHandler<GameDataLoadedEvent>(target);
    EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(target);
    // Nothing would switch a pass left on back off.
    SetEffect(false);
}

void ActivateOnUndo::HandleExecuteUndoStartEvent(UndoStartEvent& evt) {
    SetEffect(true);
    if (evt.isShortUndo) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySingle(undoSfx);
}

void ActivateOnUndo::HandleExecuteUndoFinishEvent() {
    SetEffect(false);
}

void ActivateOnUndo::SetEffect(bool on) {
    // The settings are written before each switch-on, so a changed profile is what the next undo shows.
    if (on) _renderer.Render(undoFX);
    _renderer.SetEnabled(on);
}

}  // namespace Stackrise
