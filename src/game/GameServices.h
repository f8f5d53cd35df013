// GameServices: the slots through which the game-state code reaches scene controllers that live in
// higher layers — the skins controller (apply skin N) and the game controller (show a startup message).
// Each controller fills its slot when it wakes and empties it when it is destroyed; an empty slot means
// the controller is not present and the call is skipped. Standard library only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Stackrise {

// Process-wide service slots, main thread only.
struct GameServices {
    // Loads and applies skin number skinId.
    using SkinApplier = std::function<void(int32_t skinId)>;
    // Shows a startup message over the views; block = it can never be dismissed.
    using MessagePresenter = std::function<void(const std::string& message, bool block)>;

    static inline SkinApplier skinApplier;            // filled by the skins controller
    static inline MessagePresenter messagePresenter;  // filled by the game controller

    // Empties every slot (tests, engine restarts).
    static void Reset() {
        skinApplier = nullptr;
        messagePresenter = nullptr;
    }
};

}  // namespace Stackrise
