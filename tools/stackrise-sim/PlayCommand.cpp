// stackrise-sim play: one game played headless by the game's own turn driver (BoardController with its
// board logic, GameData, DataCenter and event service) in the engine's fixed 1/60 s frames. The game
// starts as DataCenter::NewGameData(seed, tutorial) starts it, the board fill lands, then each action runs
// followed by frames until the board is idle; the final state, the move log and the board events are
// printed as one JSON object. Settings live in a fresh temporary data folder, never the player's.
#include <cstdint>
#include <string>
#include <vector>

#include "Args.h"
#include "GameJson.h"
#include "SimCommand.h"
#include "SimGame.h"
#include "platform/core/Log.h"

namespace StackriseSim {

namespace {

int RunPlay(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {"--seed", "--actions", "--match-time"}, {"--tutorial"});
    if (args.Help()) {
        out << kPlayCommand.help;
        return 0;
    }
    const PlayOptions options = PlayOptions::From(args);

    Platform::Log::SetEchoToStderr(false);  // stdout holds the JSON; stderr is for usage errors
    const PlayedGame played(options);
    out << GameJson(*played.game, *played.scene.controller, played.recorder, played.ignoredActions) << "\n";
    return 0;
}

}  // namespace

const SimCommand kPlayCommand{
    "play",
    "play a game headless with the game's own turn driver",
    "Usage: stackrise-sim play --seed S [--actions LIST] [--tutorial] [--match-time T]\n"
    "\n"
    "Starts a game as the game does (seed S; a negative S takes the frame counter) with a time limit of T\n"
    "seconds (default 120), lets the board fill land, then performs the comma-separated actions of LIST,\n"
    "each followed by frames (1/60 s each) until the board is idle:\n"
    "  s>d   hold column s, slide column by column to d, release over d (s>s puts the run back)\n"
    "  pass  press the new-line button\n"
    "  undo  press the undo button\n"
    "Actions after the game has ended are not performed (counted in ignoredActions). --tutorial plays an\n"
    "uncounted game, which ends at its first overflow. Prints one JSON object: the game's numbers, the grid\n"
    "(row 19 first, '.' empty, '0'-'4' a tile), the move log and the board events in raising order.\n",
    RunPlay,
};

}  // namespace StackriseSim
