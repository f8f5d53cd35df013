// RewardType: what a reward of the rewards list unlocks — the next skin or the next authored replay.
// Stored as its 32-bit number (Skin 0, Replay 1). Standard library only.
#pragma once

#include <cstdint>

namespace Stackrise {

enum class RewardType : int32_t {
    Skin = 0,    // the next skin (skin number unlockedSkins)
    Replay = 1,  // the next replay (replay number unlockedReplays)
};

}  // namespace Stackrise
