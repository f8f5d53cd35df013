// ActivateOnUndo: the screen ripples while an undo runs. The distortion (UndoFX through UndoFXRenderer) is
// off from creation, on from UndoStartEvent to the next UndoFinishEvent, and a full undo (not a pass taken
// back) also plays undoSfx once through the sound manager. An undo cut off before it finishes — a game
// loaded (GameDataLoadedEvent) or ended (LevelFailedEvent) mid-undo — never sends UndoFinishEvent, so
// those switch the distortion off too; so does the component going away.
// Settings: undoSfx (clip), effectProfile (the UndoFX settings; none: the defaults).
// Depends on events, audio (SoundManager) and UndoFX/UndoFXRenderer.
#pragma once

#include <memory>

#include "effects/UndoFX.h"
#include "effects/UndoFXRenderer.h"
#include "platform/core/Component.h"

namespace Platform {
class AudioClip;
}
namespace Nuvik::EventsService {
class UndoStartEvent;
class UndoFinishEvent;
}  // namespace Nuvik::EventsService

namespace Stackrise {

// Switches the undo distortion with the undo and plays the undo sound.
class ActivateOnUndo : public Platform::Behaviour {
public:
    using AudioClipPtr = std::shared_ptr<const Platform::AudioClip>;

    AudioClipPtr undoSfx;                                // sound of a full undo
    std::shared_ptr<const UndoFXProfile> effectProfile;  // holds the UndoFX settings
    UndoFX undoFX;                                       // the settings taken from the profile when created

    void HandleExecuteUndoStartEvent(Nuvik::EventsService::UndoStartEvent& evt);
    void HandleExecuteUndoFinishEvent();
    // True while the distortion is switched on.
    [[nodiscard]] bool IsEffectOn() const { return _renderer.IsEnabled(); }
    [[nodiscard]] const UndoFXRenderer& Renderer() const { return _renderer; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetEffect(bool on);

    UndoFXRenderer _renderer;
};

}  // namespace Stackrise
