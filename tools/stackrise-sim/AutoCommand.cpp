// stackrise-sim auto: whole games of the automatic player (BoardInputAI's Play task, hand timings and
// all) on the game's own turn driver in the headless engine, one JSON line per game and a summary line:
// the soak and the strength benchmark of the automatic player. Game i is seeded S + i, and the general
// random source behind its hand timings is seeded with that same seed, so every game repeats exactly
// whatever --jobs is. The engine is one per process, so --jobs runs worker processes (fork), each playing
// every J-th game and sending its results back through a pipe; the parent prints them in seed order.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Args.h"
#include "SimCommand.h"
#include "SimGame.h"
#include "board/MinMaxRandom.h"
#include "events/Events.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "input/BoardInputAI.h"
#include "platform/core/Engine.h"
#include "platform/core/GeneralRandom.h"
#include "platform/core/Log.h"

namespace StackriseSim {

namespace {

using namespace Nuvik::EventsService;

constexpr int64_t kMaxFramesPerGame = 60 * 600;  // frames: ten minutes of game time; a game still running
                                                 // then is reported with "ended": false

// One game's outcome; plain data, so worker processes send it through a pipe as it is.
struct GameResult {
    int32_t seed = 0;
    int32_t score = 0;
    int32_t linesCleared = 0;
    int32_t lineNumber = 0;
    int32_t moves = 0;   // entries of the game's move log
    int32_t ended = 0;   // 1 when the game ended (LevelFailedEvent) within kMaxFramesPerGame
    int64_t frames = 0;  // frames from the player's start to the game's end (or the cap)
};
static_assert(std::is_trivially_copyable_v<GameResult>);

// Notices the end of the game.
class EndWatch {
public:
    EndWatch() {
        EventDispatcher::RegisterEventHandler<LevelFailedEvent>(
            this, std::function<void()>([this] { ended = true; }));
    }
    ~EndWatch() { EventDispatcher::UnregisterEventHandler<LevelFailedEvent>(this); }
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;

    bool ended = false;
};

GameResult PlayAutoGame(int32_t seed) {
    Platform::GeneralRandom::Seed(static_cast<uint64_t>(static_cast<int64_t>(seed)));
    Nuvik::Math::MinMaxRandom::SetSource(Platform::GeneralRandom::AsSource<Nuvik::Math::RandomSource>());
    const EngineRun run;
    const EndWatch watch;
    Stackrise::DataCenter::LoadStaticData();
    (void)Stackrise::BoardSceneBuilder::Build();
    Stackrise::BoardInputAISettings settings;
    settings.gameSeed = seed;
    Stackrise::BoardInputAI& player = Stackrise::BoardInputAI::Build(nullptr, settings);
    player.SetEnabled(true);  // starts its uncounted game and the Play task

    GameResult result;
    result.seed = seed;
    while (!watch.ended && result.frames < kMaxFramesPerGame) {
        Platform::Engine::RunFrame();
        ++result.frames;
    }
    const auto game = Stackrise::DataCenter::GameData();
    if (!game)
        throw std::runtime_error("seed " + std::to_string(seed) + ": the automatic player started no game");
    result.score = game->score;
    result.linesCleared = game->LinesCleared();
    result.lineNumber = game->lineNumber;
    result.moves = static_cast<int32_t>(game->moves.size());
    result.ended = watch.ended ? 1 : 0;
    return result;
}

std::string GameJson(const GameResult& r) {
    return "{\"seed\": " + std::to_string(r.seed) + ", \"score\": " + std::to_string(r.score) +
           ", \"linesCleared\": " + std::to_string(r.linesCleared) +
           ", \"lineNumber\": " + std::to_string(r.lineNumber) + ", \"moves\": " + std::to_string(r.moves) +
           ", \"frames\": " + std::to_string(r.frames) + ", \"ended\": " + (r.ended ? "true" : "false") +
           "}\n";
}

// The totals of the games printed so far.
class Summary {
public:
    void Add(const GameResult& r) {
        minScore = _games == 0 ? r.score : std::min(minScore, r.score);
        maxScore = _games == 0 ? r.score : std::max(maxScore, r.score);
        ++_games;
        _ended += r.ended;
        _score += r.score;
        _lines += r.linesCleared;
        _moves += r.moves;
        _frames += r.frames;
    }
    [[nodiscard]] std::string Json() const {
        const auto mean = [this](int64_t total) {
            return FloatText(_games == 0 ? 0.0f : float(double(total) / double(_games)));
        };
        return "{\"games\": " + std::to_string(_games) + ", \"ended\": " + std::to_string(_ended) +
               ", \"meanScore\": " + mean(_score) + ", \"minScore\": " + std::to_string(minScore) +
               ", \"maxScore\": " + std::to_string(maxScore) + ", \"meanLinesCleared\": " + mean(_lines) +
               ", \"meanMoves\": " + mean(_moves) + ", \"frames\": " + std::to_string(_frames) + "}\n";
    }

private:
    int32_t minScore = 0;
    int32_t maxScore = 0;
    int64_t _games = 0;
    int64_t _ended = 0;
    int64_t _score = 0;
    int64_t _lines = 0;
    int64_t _moves = 0;
    int64_t _frames = 0;
};

bool WriteAll(int fd, const GameResult& result) {
    const char* bytes = reinterpret_cast<const char*>(&result);
    for (std::size_t done = 0; done < sizeof result;) {
        const ssize_t n = ::write(fd, bytes + done, sizeof result - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool ReadAll(int fd, GameResult& result) {
    char* bytes = reinterpret_cast<char*>(&result);
    for (std::size_t done = 0; done < sizeof result;) {
        const ssize_t n = ::read(fd, bytes + done, sizeof result - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;  // read end of the pipe its results come through
};

// The worker process's whole life: games first, first + step, ... below count; never returns.
[[noreturn]] void RunWorker(int fd, int32_t seed, int32_t first, int32_t count, int32_t step) {
    int status = 0;
    try {
        for (int32_t i = first; i < count; i += step) {
            if (!WriteAll(fd, PlayAutoGame(seed + i))) {
                status = 1;
                break;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "stackrise-sim auto: " << error.what() << '\n';
        status = 1;
    }
    std::cerr.flush();
    ::_exit(status);  // no exit handlers or stdio buffers of the parent's
}

// Ends the workers still running (the results are no longer wanted) and reaps them all.
void ReapWorkers(std::vector<Worker>& workers, bool stop) {
    for (Worker& worker : workers) {
        if (worker.fd >= 0) ::close(worker.fd);
        worker.fd = -1;
        if (stop && worker.pid > 0) ::kill(worker.pid, SIGTERM);
    }
    for (Worker& worker : workers) {
        if (worker.pid <= 0) continue;
        int status = 0;
        while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        worker.pid = -1;
    }
}

template <class Emit>
void RunInWorkers(int32_t seed, int32_t games, int32_t jobs, Emit emit) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::vector<Worker> workers;
    for (int32_t k = 0; k < jobs; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            ReapWorkers(workers, true);
            throw std::runtime_error("cannot make a pipe for worker " + std::to_string(k));
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (const Worker& other : workers) ::close(other.fd);
            RunWorker(fds[1], seed, k, games, jobs);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            ReapWorkers(workers, true);
            throw std::runtime_error("cannot start worker process " + std::to_string(k));
        }
        workers.push_back({pid, fds[0]});
    }
    for (int32_t i = 0; i < games; ++i) {
        GameResult result;
        if (!ReadAll(workers[std::size_t(i % jobs)].fd, result)) {
            ReapWorkers(workers, true);
            throw std::runtime_error("the worker process playing seed " + std::to_string(seed + i) +
                                     " ended without its result");
        }
        emit(result);
    }
    ReapWorkers(workers, false);
}

int RunAuto(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {"--seed", "--games", "--jobs"});
    if (args.Help()) {
        out << kAutoCommand.help;
        return 0;
    }
    const int32_t seed = args.Int32("--seed");
    const int32_t games = args.Has("--games") ? args.Count("--games") : 1;
    const int32_t jobs = args.Has("--jobs") ? args.Int32("--jobs") : 1;
    if (jobs < 1) throw UsageError("--jobs must be at least 1 (got " + std::to_string(jobs) + ")");
    if (games > 0 && int64_t(seed) + games - 1 > std::numeric_limits<int32_t>::max()) {
        throw UsageError("--seed " + std::to_string(seed) + " --games " + std::to_string(games) +
                         " passes the largest seed " + std::to_string(std::numeric_limits<int32_t>::max()));
    }

    Platform::Log::SetEchoToStderr(false);  // stdout holds the JSON lines; stderr is for errors
    Summary summary;
    const auto emit = [&](const GameResult& result) {
        out << GameJson(result) << std::flush;
        summary.Add(result);
    };
    const int32_t workers = std::min(jobs, games);
    if (workers <= 1) {
        for (int32_t i = 0; i < games; ++i) emit(PlayAutoGame(seed + i));
    } else {
        RunInWorkers(seed, games, workers, emit);
    }
    out << summary.Json();
    return 0;
}

}  // namespace

const SimCommand kAutoCommand{
    "auto",
    "whole games of the automatic player, one JSON line each",
    "Usage: stackrise-sim auto --seed S [--games N] [--jobs J]\n"
    "\n"
    "Plays N (default 1) whole games of the automatic player of the title view, as it plays them: its\n"
    "uncounted game (60 s clock, over at its first overflow), its one-turn search and its hand with the\n"
    "scene's timings, in the engine's fixed 1/60 s frames. Games are seeded S, S+1, ...; the general random\n"
    "source behind the hand's timings is seeded with each game's seed, so every run repeats. One line per\n"
    "game, in seed order:\n"
    "  {\"seed\", \"score\", \"linesCleared\", \"lineNumber\", \"moves\", \"frames\", \"ended\"}\n"
    "(moves: entries of the move log; frames: from the start to the game's end; ended: false when the game\n"
    "was still running after 36000 frames), then a summary line {\"games\", \"ended\", \"meanScore\",\n"
    "\"minScore\", \"maxScore\", \"meanLinesCleared\", \"meanMoves\", \"frames\"}. The engine is one per\n"
    "process, so J > 1 (default 1) plays the games in J worker processes; the output is the same.\n",
    RunAuto,
};

}  // namespace StackriseSim
