// PresentationServices: the slot through which the board presentation plays its clips until the sound
// manager arrives — the sound manager's effect player. The owner fills the slot when it wakes and
// empties it when it is destroyed; an empty slot means no sound is played. Depends on platform/core
// (audio clips, by pointer only).
#pragma once

#include <functional>
#include <memory>

namespace Platform {
class AudioClip;
}  // namespace Platform

namespace Stackrise {

// Process-wide service slot, main thread only.
struct PresentationServices {
    // Plays a clip once on the effects player (the sound manager's PlaySingle).
    using ClipPlayer = std::function<void(const std::shared_ptr<const Platform::AudioClip>& clip)>;

    static inline ClipPlayer playSingle;  // filled by the sound manager

    // Plays the clip through playSingle; nothing for a null clip or an empty slot.
    static void PlaySingle(const std::shared_ptr<const Platform::AudioClip>& clip) {
        if (clip && playSingle) playSingle(clip);
    }

    // Empties the slot (tests, engine restarts).
    static void Reset() { playSingle = nullptr; }
};

}  // namespace Stackrise
