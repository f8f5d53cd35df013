// stackrise-sim play: one game played headless by the game's own turn driver (BoardController with its
// board logic, GameData, DataCenter and event service) in the engine's fixed 1/60 s frames. The game
// starts as DataCenter::NewGameData(seed, tutorial) starts it, the board fill lands, then each action runs
// followed by frames until the board is idle; the final state, the move log and the board events are
// printed as one JSON object. Settings live in a fresh temporary data folder, never the player's.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Args.h"
#include "SimCommand.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StoredSettings.h"
#include "presentation/BoardController.h"
#include "presentation/BoardSceneBuilder.h"

namespace StackriseSim {

namespace {

using namespace Nuvik::EventsService;

constexpr float kDefaultMatchTime = 120.0f;  // seconds
constexpr int kMaxFramesPerStep = 100000;    // frames: a fill or an action that runs longer is a fault

// One action of --actions.
struct Action {
    enum class Kind { Move, Pass, Undo };
    Kind kind = Kind::Pass;
    int32_t source = 0;  // column
    int32_t dest = 0;    // column
};

std::vector<Action> ParseActions(std::string_view text, int32_t columns) {
    std::vector<Action> actions;
    if (text.empty()) return actions;
    for (const std::string_view item : SplitList(text)) {
        Action action;
        if (item == "pass") {
            action.kind = Action::Kind::Pass;
        } else if (item == "undo") {
            action.kind = Action::Kind::Undo;
        } else {
            const std::size_t arrow = item.find('>');
            if (item.empty() || arrow == std::string_view::npos)
                throw UsageError("--actions: '" + std::string(item) +
                                 "' is not an action (s>d, pass or undo)");
            action.kind = Action::Kind::Move;
            action.source = ParseInt32(item.substr(0, arrow), "--actions column");
            action.dest = ParseInt32(item.substr(arrow + 1), "--actions column");
            for (const int32_t column : {action.source, action.dest}) {
                if (column < 0 || column >= columns)
                    throw UsageError("--actions: column " + std::to_string(column) + " is outside 0-" +
                                     std::to_string(columns - 1));
            }
        }
        actions.push_back(action);
    }
    return actions;
}

float ParseSeconds(std::string_view text, std::string_view what) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0.0f)
        throw UsageError(std::string(what) + " needs a number of seconds, 0 or more, got '" +
                         std::string(text) + "'");
    return value;
}

// The shortest decimal that reads back as the same float, always with a fraction or an exponent.
std::string FloatText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

// A temporary data folder made current for the run and removed afterwards.
class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::random_device entropy;
        _folder = std::filesystem::temp_directory_path() /
                  ("stackrise-sim-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(_folder);
        Platform::DataFolder::SetRoot(_folder);
        Platform::StoredSettings::Open(_folder);
    }
    ~ScratchDataFolder() {
        Platform::StoredSettings::Close();
        Platform::DataFolder::SetRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    std::filesystem::path _folder;
};

// Records the board's events in raising order; registered before the board so each raise is logged
// before any reaction to it.
class EventRecorder {
public:
    EventRecorder() {
        Simple<GameDataLoadedEvent>("GameDataLoadedEvent");
        Simple<ComboFactorUpdateEvent>("ComboFactorUpdateEvent");
        Simple<ScoreUpdateEvent>("ScoreUpdateEvent");
        Simple<MoveDataEvent>("MoveDataEvent");
        Simple<EndOfTurnEvent>("EndOfTurnEvent");
        Simple<GameOverEvent>("GameOverEvent");
        Simple<UndoFinishEvent>("UndoFinishEvent");
        EventDispatcher::RegisterEventHandler<LevelFailedEvent>(this, std::function<void()>([this] {
                                                                    events.emplace_back("LevelFailedEvent");
                                                                    ended = true;
                                                                }));
        Unregisters<LevelFailedEvent>();
        EventDispatcher::RegisterEventHandler<InputBlockEvent>(
            this, std::function<void(InputBlockEvent&)>([this](InputBlockEvent& evt) {
                events.push_back(evt.block ? "InputBlockEvent(true)" : "InputBlockEvent(false)");
            }));
        Unregisters<InputBlockEvent>();
        EventDispatcher::RegisterEventHandler<ScoreAccumulateEvent>(
            this, std::function<void(ScoreAccumulateEvent&)>([this](ScoreAccumulateEvent& evt) {
                events.push_back("ScoreAccumulateEvent(" + std::to_string(evt.deletedTilesCount) + ")");
            }));
        Unregisters<ScoreAccumulateEvent>();
        EventDispatcher::RegisterEventHandler<UndoStartEvent>(
            this, std::function<void(UndoStartEvent&)>([this](UndoStartEvent& evt) {
                events.push_back(evt.isShortUndo ? "UndoStartEvent(true)" : "UndoStartEvent(false)");
            }));
        Unregisters<UndoStartEvent>();
    }
    ~EventRecorder() {
        for (const auto& unregister : _unregister) unregister(this);
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::string> events;
    bool ended = false;  // LevelFailedEvent was raised

private:
    template <class T>
    void Simple(const char* name) {
        EventDispatcher::RegisterEventHandler<T>(
            this, std::function<void()>([this, name] { events.emplace_back(name); }));
        Unregisters<T>();
    }
    template <class T>
    void Unregisters() {
        _unregister.push_back([](const void* target) { EventDispatcher::UnregisterEventHandler<T>(target); });
    }

    std::vector<void (*)(const void*)> _unregister;
};

// The engine, the event registry and the data center for one run, reset before and after it.
struct EngineRun {
    EngineRun() { Clear(); }
    ~EngineRun() { Clear(); }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    static void Clear() {
        Platform::Engine::Reset();
        EventDispatcher::RemoveAllHandlers();
        Stackrise::DataCenter::Reset();
    }
};

// Runs frames until the board is idle: no turn, undo, fill or game-over sequence, and no time-out that
// the clock has yet to act on. Once the game has ended nothing runs any more.
void RunUntilSettled(const Stackrise::BoardController& board, const EventRecorder& recorder) {
    auto settled = [&] {
        if (recorder.ended) return true;
        if (!board.IsIdle()) return false;
        const auto game = Stackrise::DataCenter::GameData();
        const bool timeOutPending = game && !board.IsGameOver() && !board.IsPaused() &&
                                    game->LinesCleared() > 0 && game->gameTime >= game->matchTime;
        return !timeOutPending;
    };
    for (int frame = 0; !settled(); ++frame) {
        if (frame >= kMaxFramesPerStep)
            throw std::runtime_error("the board did not settle within " + std::to_string(kMaxFramesPerStep) +
                                     " frames");
        Platform::Engine::RunFrame();
    }
}

void Perform(const Action& action) {
    switch (action.kind) {
        case Action::Kind::Pass:
            EventDispatcher::Raise(PressNewLineButtonEvent());
            return;
        case Action::Kind::Undo:
            EventDispatcher::Raise(PressUndoButtonEvent());
            return;
        case Action::Kind::Move: {
            ColumnSelectedEvent select(action.source);
            EventDispatcher::Raise(select);
            if (!select.IsColumnSelected()) return;
            const int32_t step = action.dest > action.source ? 1 : -1;
            for (int32_t column = action.source; column != action.dest;) {
                column += step;
                EventDispatcher::Raise(ColumnSlideEvent(action.source, column));
            }
            EventDispatcher::Raise(ColumnDropEvent(action.source, action.dest));
            return;
        }
    }
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

template <class List, class Item>
std::string JsonList(const List& items, Item item) {
    std::string text = "[";
    bool first = true;
    for (const auto& value : items) {
        if (!first) text += ", ";
        first = false;
        text += item(value);
    }
    return text + "]";
}

std::string GridRow(const Stackrise::Grid& grid, int32_t y) {
    std::string row;
    for (int32_t x = 0; x < grid.width; ++x) {
        const auto& tile = grid.Item(x, y);
        if (!Stackrise::HasTile(tile))
            row += '.';
        else
            row += tile->type >= 0 && tile->type <= 9 ? static_cast<char>('0' + tile->type) : '?';
    }
    return row;
}

std::string ResultJson(const Stackrise::GameData& game, const Stackrise::BoardController& board,
                       const EventRecorder& recorder, int ignoredActions) {
    std::vector<int32_t> rows;
    for (int32_t y = game.grid->height - 1; y >= 0; --y) rows.push_back(y);
    auto boolText = [](bool value) { return std::string(value ? "true" : "false"); };
    std::string json = "{";
    json += "\"seed\": " + std::to_string(game.seed);
    json += ", \"lineNumber\": " + std::to_string(game.lineNumber);
    json += ", \"linesCleared\": " + std::to_string(game.LinesCleared());
    json += ", \"score\": " + std::to_string(game.score);
    json += ", \"comboFactor\": " + std::to_string(game.comboFactor);
    json += ", \"maxCombo\": " + std::to_string(game.maxCombo);
    json += ", \"avgCombo\": " + FloatText(game.avgCombo);
    json += ", \"undosUsed\": " + std::to_string(game.undosUsed);
    json += ", \"isGameOver\": " + boolText(board.IsGameOver());
    json += ", \"ended\": " + boolText(recorder.ended);
    json += ", \"ignoredActions\": " + std::to_string(ignoredActions);
    json += ", \"grid\": " + JsonList(rows, [&game](int32_t y) { return Quoted(GridRow(*game.grid, y)); });
    json += ", \"moves\": " + JsonList(game.moves, [](const Stackrise::MoveData& move) {
                return "{\"sourceCol\": " + std::to_string(move.sourceCol) +
                       ", \"destCol\": " + std::to_string(move.destCol) +
                       ", \"combo\": " + std::to_string(move.combo) +
                       ", \"score\": " + std::to_string(move.score) + "}";
            });
    json += ", \"events\": " + JsonList(recorder.events, Quoted);
    return json + "}\n";
}

int RunPlay(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {"--seed", "--actions", "--match-time"}, {"--tutorial"});
    if (args.Help()) {
        out << kPlayCommand.help;
        return 0;
    }
    const int32_t seed = args.Int32("--seed");
    const std::vector<Action> actions =
        args.Has("--actions") ? ParseActions(args.Text("--actions"), Stackrise::kDefaultStaticData.BoardWidth)
                              : std::vector<Action>{};
    const float matchTime = args.Has("--match-time") ? ParseSeconds(args.Text("--match-time"), "--match-time")
                                                     : kDefaultMatchTime;
    const bool tutorial = args.Switch("--tutorial");

    Platform::Log::SetEchoToStderr(false);  // stdout holds the JSON; stderr is for usage errors
    const ScratchDataFolder dataFolder;
    const EngineRun run;
    EventRecorder recorder;
    Stackrise::DataCenter::LoadStaticData();
    Stackrise::DataCenter::LoadPlayerData();
    const Stackrise::BoardScene scene = Stackrise::BoardSceneBuilder::Build();
    const Stackrise::BoardController& board = *scene.controller;

    // Only the game's own events count from here on.
    recorder.events.clear();
    Stackrise::DataCenter::NewGameData(seed, tutorial);
    const auto game = Stackrise::DataCenter::GameData();
    game->matchTime = matchTime;
    RunUntilSettled(board, recorder);

    int ignoredActions = 0;
    for (const Action& action : actions) {
        if (recorder.ended) {
            ++ignoredActions;
            continue;
        }
        Perform(action);
        RunUntilSettled(board, recorder);
    }
    out << ResultJson(*game, board, recorder, ignoredActions);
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
