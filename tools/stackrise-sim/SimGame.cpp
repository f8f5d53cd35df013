// The headless game shared by play, best and auto; see SimGame.h.
#include "SimGame.h"

#include <charconv>
#include <cmath>
#include <random>
#include <stdexcept>

#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StoredSettings.h"
#include "presentation/BoardController.h"

namespace StackriseSim {

using namespace Nuvik::EventsService;

namespace {

// Plays a game without a display by raising the input events a player would cause and running
// engine frames until the board comes to rest. PlayedGame loads the data, builds the scene, starts
// the game and then alternates Perform with RunUntilSettled for each action. EventRecorder listens
// throughout, and its ended flag both stops the waiting and turns later actions into ignored ones.
// The engine, event dispatcher, data centre and settings are reached through static calls, so
// ScratchDataFolder and EngineRun set up and clear state that belongs to the whole process.
constexpr int kMaxFramesPerStep = 100000;  // frames: a fill or an action that runs longer is a fault

}  // namespace

// Returns the number of frames run, which is 0 when the board is already at rest. Each test
// happens before a frame, so at most kMaxFramesPerStep frames run before it throws.
int RunUntilSettled(const Stackrise::BoardController& board, const EventRecorder& recorder) {
    auto settled = [&] {
        // Tested first, so a game that has ended counts as settled even if the board never reports
        // idle again.
        if (recorder.ended) return true;
        if (!board.IsIdle()) return false;
        const auto game = Stackrise::DataCenter::GameData();
        // An idle board whose time has run out still needs frames for the ending to take place;
        // stopping here would let the next action in first. With a match time of 120, a game time
        // of 120.01 and one line cleared, frames go on; with no line cleared, the board counts as
        // settled.
        const bool timeOutPending = game && !board.IsGameOver() && !board.IsPaused() &&
                                    game->LinesCleared() > 0 && game->gameTime >= game->matchTime;
        return !timeOutPending;
    };
    int frame = 0;
    for (; !settled(); ++frame) {
        if (frame >= kMaxFramesPerStep)
            throw std::runtime_error("the board did not settle within " + std::to_string(kMaxFramesPerStep) +
                                     " frames");
        Platform::Engine::RunFrame();
    }
    return frame;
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
            // A named object, because the handlers leave their answer in the event and it is read
            // after Raise. Without a selected column, no slide or drop may follow.
            ColumnSelectedEvent select(action.source);
            EventDispatcher::Raise(select);
            if (!select.IsColumnSelected()) return;
            const int32_t step = action.dest > action.source ? 1 : -1;
            // Raises one slide per column passed, ending on the destination: 1>4 slides to 2, 3
            // and 4, and 3>1 to 2 and 1. For s>s the loop does not run, and the drop follows the
            // selection directly.
            for (int32_t column = action.source; column != action.dest;) {
                column += step;
                EventDispatcher::Raise(ColumnSlideEvent(action.source, column));
            }
            EventDispatcher::Raise(ColumnDropEvent(action.source, action.dest));
            return;
        }
    }
}

// Empty text means no actions, but an empty item within a list is an error. Columns are checked
// against the given board width, so Perform can rely on both being on the board.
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
            // Splits at the first '>': "2>5" gives source 2 and destination 5. Any further '>'
            // stays in the destination text handed to ParseInt32.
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
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "12s". It also accepts "inf" and "nan", which the isfinite test turns away.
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
    // Makes 120 read "120.0", while "1e+20" stays as it is. The 'n' in the search leaves "inf" and
    // "nan" without a suffix.
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

// The random name keeps runs going on at the same time in separate folders. The folder must exist
// before the settings are opened in it.
ScratchDataFolder::ScratchDataFolder() {
    std::random_device entropy;
    _folder = std::filesystem::temp_directory_path() /
              ("stackrise-sim-" + std::to_string(entropy()) + std::to_string(entropy()));
    std::filesystem::create_directories(_folder);
    Platform::DataFolder::SetRoot(_folder);
    Platform::StoredSettings::Open(_folder);
}

ScratchDataFolder::~ScratchDataFolder() {
    // The settings are closed before their folder is deleted. Removal takes an error code, since
    // an exception must not leave a destructor.
    Platform::StoredSettings::Close();
    Platform::DataFolder::SetRoot({});
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

void EngineRun::Clear() {
    Platform::Engine::Reset();
    EventDispatcher::RemoveAllHandlers();
    Stackrise::DataCenter::Reset();
}

// Records just the event's name, for events whose content is not logged. The handler keeps the
// pointer and not a copy, so name must outlive the registration, as a string literal does.
template <class T>
void EventRecorder::Simple(const char* name) {
    EventDispatcher::RegisterEventHandler<T>(
        this, std::function<void()>([this, name] { events.emplace_back(name); }));
    Unregisters<T>();
}

template <class T>
void EventRecorder::Unregisters() {
    // Captures nothing, so one list can hold an unregister function for each event type although T
    // differs.
    _unregister.push_back([](const void* target) { EventDispatcher::UnregisterEventHandler<T>(target); });
}

// The handlers capture this, and the dispatcher knows them by the same pointer, so the recorder
// must stay at its address while registered. Each registration needs its Unregisters call, or the
// destructor would leave a handler pointing at a dead object.
EventRecorder::EventRecorder() {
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

EventRecorder::~EventRecorder() {
    for (const auto& unregister : _unregister) unregister(this);
}

PlayOptions PlayOptions::From(const Args& args) {
    PlayOptions options;
    // The seed is read unconditionally, while absent actions or match time keep the defaults of
    // PlayOptions.
    options.seed = args.Int32("--seed");
    if (args.Has("--actions"))
        options.actions = ParseActions(args.Text("--actions"), Stackrise::kDefaultStaticData.BoardWidth);
    if (args.Has("--match-time")) options.matchTime = ParseSeconds(args.Text("--match-time"), "--match-time");
    options.tutorial = args.Switch("--tutorial");
    return options;
}

PlayedGame::PlayedGame(const PlayOptions& options) {
    Stackrise::DataCenter::LoadStaticData();
    Stackrise::DataCenter::LoadPlayerData();
    scene = Stackrise::BoardSceneBuilder::Build();
    const Stackrise::BoardController& board = *scene.controller;

    // Only the game's own events count from here on.
    recorder.events.clear();
    Stackrise::DataCenter::NewGameData(options.seed, options.tutorial);
    game = Stackrise::DataCenter::GameData();
    // Set before the first frame runs, so the limit already holds while the board fill lands.
    game->matchTime = options.matchTime;
    RunUntilSettled(board, recorder);
    // Copied once the fill has landed and before any action, because the game goes on changing its
    // own grid.
    startGrid = std::make_shared<Stackrise::Grid>(*game->grid);
    startLineNumber = game->lineNumber;

    for (const Action& action : options.actions) {
        // Once the game has ended it stays ended, so the ignored actions are always the last ones
        // and settleFrames[i] belongs to actions[i]. If the third of five actions ends the game,
        // settleFrames has 3 entries and ignoredActions is 2.
        if (recorder.ended) {
            ++ignoredActions;
            continue;
        }
        Perform(action);
        settleFrames.push_back(RunUntilSettled(board, recorder));
    }
}

}  // namespace StackriseSim
