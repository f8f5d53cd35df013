// ScriptedRun: the frames a run of the game binary plays, and the staging its options ask for on the way
// (for screenshots and recordings): --start-grid's scripted start position, --replay (past the title into
// a game, then a shipped replay over it) and --menu (the menu opened near the run's end on a chosen tab,
// or a reward unlocking whose counts are put back afterwards, so such a run earns nothing).
// Depends on AppOptions, GameScene, platform/sdl.
#pragma once

#include <cstdint>
#include <optional>

#include "app/AppOptions.h"

namespace Platform::Sdl {
class SdlPlatform;
}

namespace Stackrise {

struct GameScene;

class ScriptedRun {
public:
    ScriptedRun(const AppOptions& options, GameScene& scene);

    // Hands the start position to the scripted finger (one is added when no moves made it); call before
    // the first frame.
    void PrepareStart();

    // Runs the loading frame (with --skin the skin is then picked through the profile, as in the menu),
    // then the frames of play the options ask for, and returns how many of those ran. Without a frame
    // limit it runs until the window closes.
    int RunFrames(Platform::Sdl::SdlPlatform& platform);

    // After a --menu unlock: ends the credit and puts the profile's reward counts back; call before the
    // run's quit saves the profile. Does nothing for other runs.
    void RestoreRewardCounts();

private:
    // The profile's reward counts taken before a --menu unlock.
    struct RewardCounts {
        int32_t progress = 0, skins = 1, replays = 0;
    };

    int StartReplay(Platform::Sdl::SdlPlatform& platform, int frames);
    int StageMenu(Platform::Sdl::SdlPlatform& platform, int frames, int limit);
    void ShowMenuTab();

    const AppOptions& _options;
    GameScene& _scene;
    std::optional<RewardCounts> _savedCounts;
};

}  // namespace Stackrise
