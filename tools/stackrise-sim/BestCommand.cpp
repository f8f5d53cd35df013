// stackrise-sim best: a game played as `play` plays it, then the automatic player's own search
// (BoardInputAI::FindBestMove) on the resulting position; prints the move it chooses as one JSON object.
#include <string>

#include "Args.h"
#include "SimCommand.h"
#include "SimGame.h"
#include "input/BoardInputAI.h"
#include "platform/core/Log.h"

namespace StackriseSim {

namespace {

int RunBest(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {"--seed", "--actions", "--match-time"}, {"--tutorial"});
    if (args.Help()) {
        out << kBestCommand.help;
        return 0;
    }
    const PlayOptions options = PlayOptions::From(args);

    Platform::Log::SetEchoToStderr(false);  // stdout holds the JSON; stderr is for usage errors
    const PlayedGame played(options);
    // Built disabled: an enabled automatic player would start a game of its own.
    Stackrise::BoardInputAI& player = Stackrise::BoardInputAI::Build(nullptr);
    player.FindBestMove();
    out << "{\"sourceColumn\": " << player.sourceColumn << ", \"destColumn\": " << player.destColumn << "}\n";
    return 0;
}

}  // namespace

const SimCommand kBestCommand{
    "best",
    "the automatic player's move on a played position",
    "Usage: stackrise-sim best --seed S [--actions LIST] [--tutorial] [--match-time T]\n"
    "\n"
    "Plays the game exactly as 'stackrise-sim play' does with the same options (see 'play --help'), then\n"
    "runs the automatic player's one-turn search on the resulting position and prints the move it\n"
    "chooses: {\"sourceColumn\": s, \"destColumn\": d}. The highest value (removal passes x tiles\n"
    "removed) wins, ties going to the lowest source, then the lowest destination; when nothing removes a\n"
    "tile, the first move leaving two or more tiles of one colour on top of a column; 0 and 0 when there\n"
    "is no such move either.\n",
    RunBest,
};

}  // namespace StackriseSim
