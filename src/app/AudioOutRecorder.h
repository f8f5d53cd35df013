// AudioOutRecorder: renders the engine's mixer into an audio capture at the end of every frame, as much
// sound as the frame's game time covers, so a headless run's --audio-out file lines up with its frames
// (an effect started in frame N is heard from N × 1/60 s). The capture is owned by the caller and must
// outlive the component. Depends on platform/core (Component, Time, audio/AudioCapture).
#pragma once

#include "platform/core/Component.h"

namespace Platform {
class AudioCapture;
}

namespace Stackrise {

// Drives an audio capture from the frame loop.
class AudioOutRecorder : public Platform::Behaviour {
public:
    Platform::AudioCapture* capture = nullptr;

protected:
    void LateUpdate() override;
};

}  // namespace Stackrise
