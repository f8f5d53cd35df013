// Frame-locked audio capture; see AudioOutRecorder.h.
#include "app/AudioOutRecorder.h"

#include "platform/core/Time.h"
#include "platform/core/audio/AudioCapture.h"

namespace Stackrise {

void AudioOutRecorder::LateUpdate() {
    if (capture != nullptr) capture->Advance(Platform::Time::DeltaTime());
}

}  // namespace Stackrise
