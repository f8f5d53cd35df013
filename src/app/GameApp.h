// GameApp: runs the game binary — applies the data folder and culture options, opens the SDL backend
// (a window, or offscreen with --headless), builds the GameScene, runs the frames, writes the requested
// screenshot and prints a one-line summary of the run (", no screenshot" when it could not be written).
// Depends on AppOptions, GameScene, platform/sdl.
#pragma once

#include <iosfwd>

#include "app/AppOptions.h"

namespace Stackrise {

// The game's entry point behind main().
class GameApp {
public:
    // Exit status: 0 done, 1 the platform could not start or an output file (screenshot, audio) could not
    // be written (the reason on err), 2 a bad option value.
    static int Run(const AppOptions& options, std::ostream& out, std::ostream& err);
};

}  // namespace Stackrise
