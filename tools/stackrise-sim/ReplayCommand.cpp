// stackrise-sim replay: plays a replay asset as the game does — the game's own ReplayController on the
// turn driver (BoardController) in the headless engine's fixed 1/60 s frames, from the replay's start
// through every entry with the hand's waits, to its close — and prints the same JSON as `play` for the
// replay's game. An entry the turn driver would ignore (the board still executing, the game over,
// nothing to undo, an empty column) fails the run with exit status 1, naming the entry; a file that
// cannot be read fails it naming the file and the entry.
#include <stdexcept>
#include <string>
#include <vector>

#include "Args.h"
#include "GameJson.h"
#include "SimCommand.h"
#include "SimGame.h"
#include "game/DataCenter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneNode.h"
#include "presentation/BoardController.h"
#include "replay/ReplayAsset.h"
#include "replay/ReplayController.h"

namespace StackriseSim {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kSecondsPerMoveShown = 3.0f;  // the hand's longest showing of a move, with room to spare
constexpr float kSpareSeconds = 60.0f;        // for the board fill, the last turn and the close

std::string EntryText(const Stackrise::MoveData& entry) {
    if (entry.sourceCol == Stackrise::MoveData::kUndoColumn) return "undo";
    if (entry.sourceCol == 0 && entry.destCol == 0) return "pass";
    return std::to_string(entry.sourceCol) + ">" + std::to_string(entry.destCol);
}

// Frames the whole replay may take: its pauses, each move shown, and some spare.
int FrameBudget(const Stackrise::ReplayData& replay, float delayAfterReplay) {
    float seconds = kSpareSeconds + delayAfterReplay;
    for (const auto& entry : replay.moves) seconds += entry.moveTime + kSecondsPerMoveShown;
    return static_cast<int>(seconds * kFramesPerSecond);
}

int RunReplay(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {}, {}, 1);
    if (args.Help()) {
        out << kReplayCommand.help;
        return 0;
    }
    if (args.Plain().empty()) throw UsageError("the replay FILE is missing");
    const std::string& file = args.Plain().front();
    Stackrise::ReplayReadResult read = Stackrise::ReplayAsset::ReadFile(file);
    if (!read.Ok()) throw std::runtime_error(read.error);

    Platform::Log::SetEchoToStderr(false);  // stdout holds the JSON; stderr is for the verdict
    ScratchDataFolder dataFolder;
    EngineRun run;
    EventRecorder recorder;
    Stackrise::DataCenter::LoadStaticData();
    Stackrise::DataCenter::LoadPlayerData();
    const Stackrise::BoardScene scene = Stackrise::BoardSceneBuilder::Build();
    auto& controller =
        Platform::Engine::ActiveScene().CreateNode("Replay").AddComponent<Stackrise::ReplayController>();
    const Stackrise::ReplayData& replay = controller.replayAssets.emplace_back(std::move(read.replay));
    std::vector<std::string> refused;
    controller.onRefusedEntry = [&](std::size_t index, const std::string& problem) {
        refused.push_back(replay.name + ": moves[" + std::to_string(index) + "] (" +
                          EntryText(replay.moves[index]) + ") " + problem);
    };

    recorder.events.clear();
    Stackrise::ReplayController::LoadReplay(0);
    const auto game = Stackrise::DataCenter::GameData();
    const int budget = FrameBudget(replay, controller.delayAfterReplay);
    for (int frame = 0; controller.CurrentState() != Stackrise::ReplayController::State::Idle; ++frame) {
        if (frame >= budget)
            throw std::runtime_error(replay.name + ": the replay did not end within " +
                                     std::to_string(budget) + " frames");
        Platform::Engine::RunFrame();
    }

    out << GameJson(*game, *scene.controller, recorder, static_cast<int>(refused.size())) << "\n";
    if (!refused.empty()) {
        std::string message = refused.front();
        if (refused.size() > 1) message += " (and " + std::to_string(refused.size() - 1) + " more)";
        throw std::runtime_error(message);
    }
    return 0;
}

}  // namespace

const SimCommand kReplayCommand{
    "replay",
    "play a replay asset headless and check every entry",
    "Usage: stackrise-sim replay FILE\n"
    "\n"
    "Plays the replay asset FILE (the JSON format of content/replays, see docs/replays.md) as the game\n"
    "plays it: the replay's start is loaded, the board fill lands, then each entry comes after its\n"
    "moveTime, a move shown by the hand's pick-up, slides and drop, until the replay closes. Prints the\n"
    "JSON object of `play` for the replay's game (ignoredActions: the entries the turn driver would\n"
    "ignore). Exit status 1, naming the entry, when an entry comes while the board is still executing\n"
    "commands or would be ignored (nothing to undo, an empty column, the game over), or when FILE cannot\n"
    "be read (naming the file and the entry).\n",
    RunReplay,
};

}  // namespace StackriseSim
