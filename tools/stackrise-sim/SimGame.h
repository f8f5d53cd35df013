// The headless game shared by the play-like subcommands (play, best, auto, game): a scratch data folder,
// the engine, event registry and data center reset around a run, the board's event recorder, the parsing
// of --actions and --match-time, the running of frames and actions, and PlayedGame, which starts a game as `play` does and performs its
// actions on the game's own turn driver. Depends on the game, presentation and engine libraries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Args.h"
#include "board/Grid.h"
#include "presentation/BoardSceneBuilder.h"

namespace Stackrise {
class BoardController;
class GameData;
}  // namespace Stackrise

namespace StackriseSim {

// One action of --actions.
struct Action {
    enum class Kind { Move, Pass, Undo };
    Kind kind = Kind::Pass;
    int32_t source = 0;  // column
    int32_t dest = 0;    // column
};

// "s>d", "pass" and "undo", comma-separated; columns checked against 0 to columns - 1.
std::vector<Action> ParseActions(std::string_view text, int32_t columns);
// A number of seconds, 0 or more; what names the value in messages.
float ParseSeconds(std::string_view text, std::string_view what);
// The shortest decimal that reads back as the same float, always with a fraction or an exponent.
std::string FloatText(float value);

class EventRecorder;

// Runs frames until the board is idle: no turn, undo, fill or game-over sequence, and no time-out that
// the clock has yet to act on (once the game has ended nothing runs any more). Throws when that takes
// more than 100 000 frames. Returns the frames it ran.
int RunUntilSettled(const Stackrise::BoardController& board, const EventRecorder& recorder);
// Performs one action as the player would: the buttons' events, or a finger's select, slides and drop.
void Perform(const Action& action);

// A temporary data folder made current for the run and removed afterwards.
class ScratchDataFolder {
public:
    ScratchDataFolder();
    ~ScratchDataFolder();
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    std::filesystem::path _folder;
};

// The engine, the event registry and the data center for one run, reset before and after it.
struct EngineRun {
    EngineRun() { Clear(); }
    ~EngineRun() { Clear(); }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    static void Clear();
};

// Records the board's events in raising order; registered before the board so each raise is logged
// before any reaction to it.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::string> events;
    bool ended = false;  // LevelFailedEvent was raised

private:
    template <class T>
    void Simple(const char* name);
    template <class T>
    void Unregisters();

    std::vector<void (*)(const void*)> _unregister;
};

// The options `play` and `best` share.
struct PlayOptions {
    static constexpr float kDefaultMatchTime = 120.0f;  // seconds

    int32_t seed = 0;
    std::vector<Action> actions;
    float matchTime = kDefaultMatchTime;
    bool tutorial = false;

    // --seed S [--actions LIST] [--tutorial] [--match-time T] of parsed arguments.
    static PlayOptions From(const Args& args);
};

// A game started as DataCenter::NewGameData(seed, tutorial) starts it, its board fill landed and its
// actions performed, each followed by frames until the board is idle (actions after the game's end are
// counted in ignoredActions instead). The engine stays as the game left it until the object goes.
class PlayedGame {
public:
    explicit PlayedGame(const PlayOptions& options);

    ScratchDataFolder dataFolder;
    EngineRun run;
    EventRecorder recorder;
    Stackrise::BoardScene scene;
    std::shared_ptr<Stackrise::GameData> game;
    int ignoredActions = 0;
    std::shared_ptr<Stackrise::Grid> startGrid;  // the board once the fill has landed, before any action
    int32_t startLineNumber = 0;                 // the next line then
    std::vector<int> settleFrames;               // frames each performed action took until the board was idle
};

}  // namespace StackriseSim
