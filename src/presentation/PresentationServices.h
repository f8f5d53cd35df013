// PresentationServices: the slots through which the board presentation reaches the parts that arrive
// with later layers — the sound manager's effect player and the skins controller's tile pictures. Each
// owner fills its slot when it wakes and empties it when it is destroyed; an empty slot means the part is
// not present: no sound is played, and tiles show no picture. Depends on platform/core (audio clips and
// sprites, by pointer only).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {
class AudioClip;
class Sprite;
}  // namespace Platform

namespace Stackrise {

// Process-wide service slots, main thread only.
struct PresentationServices {
    // Plays a clip once on the effects player (the sound manager's PlaySingle).
    using ClipPlayer = std::function<void(const std::shared_ptr<const Platform::AudioClip>& clip)>;
    // The current skin's picture for a tile colour index; null when the skin has none.
    using TilePictureSource = std::function<std::shared_ptr<Platform::Sprite>(int32_t type)>;

    static inline ClipPlayer playSingle;          // filled by the sound manager
    static inline TilePictureSource tilePicture;  // filled by the skins controller

    // Plays the clip through playSingle; nothing for a null clip or an empty slot.
    static void PlaySingle(const std::shared_ptr<const Platform::AudioClip>& clip) {
        if (clip && playSingle) playSingle(clip);
    }
    // The picture for a colour index, or null when no skins controller is present.
    [[nodiscard]] static std::shared_ptr<Platform::Sprite> TilePicture(int32_t type) {
        return tilePicture ? tilePicture(type) : nullptr;
    }

    // Empties every slot (tests, engine restarts).
    static void Reset() {
        playSingle = nullptr;
        tilePicture = nullptr;
    }
};

}  // namespace Stackrise
