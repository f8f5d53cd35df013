// stackrise-sim record: writes a replay asset from a game played headless, so new replays are easy to
// make. The game is played as `play --tutorial --match-time 60` plays it (a replay's game is uncounted
// and has 60 seconds); the asset starts from the board once its first fill has landed (seed, line
// number, grid), holds the actions with a pause before each long enough for the previous one's
// animation (measured on the turn driver, plus a margin) and the comments of --comments FILE (a JSON
// list of {"text", "isLocalized", "duration"}). The asset is read back with the game's own reader before
// it is written, so record never writes a file the game would refuse.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Args.h"
#include "GameJson.h"
#include "SimCommand.h"
#include "SimGame.h"
#include "game/GameData.h"
#include "platform/core/Log.h"
#include "replay/ReplayAsset.h"

namespace StackriseSim {

namespace {

constexpr float kReplayMatchTime = 60.0f;  // seconds: the time of a replay's game
constexpr float kFirstPause = 1.5f;        // seconds before the first entry: a look at the board
constexpr float kLeastPause = 1.0f;        // seconds: no entry follows the previous one sooner
constexpr float kMargin = 0.4f;            // seconds beyond the previous entry's animation
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The pause before entry i, up to the next hundredth.
float PauseBefore(std::size_t i, const std::vector<int>& settleFrames) {
    if (i == 0) return kFirstPause;
    const float animation = static_cast<float>(settleFrames[i - 1]) * kFrameSeconds;
    return std::ceil(std::max(kLeastPause, animation + kMargin) * 100.0f) / 100.0f;
}

std::pair<int, int> Columns(const Action& action) {
    switch (action.kind) {
        case Action::Kind::Undo:
            return {Stackrise::MoveData::kUndoColumn, Stackrise::MoveData::kUndoColumn};
        case Action::Kind::Pass:
            return {0, 0};
        case Action::Kind::Move:
            return {action.source, action.dest};
    }
    return {0, 0};
}

// The comments list of FILE, as JSON text; "[]" without a file.
std::string CommentsJson(const Args& args) {
    if (!args.Has("--comments")) return "[]";
    const std::string& path = args.Text("--comments");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("--comments: " + path + " cannot be read");
    std::ostringstream text;
    text << file.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_array())
        throw std::runtime_error("--comments: " + path + " is not a JSON list of comments");
    std::string list = "[";
    for (std::size_t i = 0; i < json.size(); ++i) list += (i == 0 ? "\n    " : ",\n    ") + json[i].dump();
    return list + (json.empty() ? "]" : "\n  ]");
}

// The icon's name: the output's file name without its extension, in the characters an icon name allows.
std::string IconName(const std::string& out) {
    std::string name = std::filesystem::path(out).stem().string();
    for (char& c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '_') c = '-';
    }
    return name.empty() ? std::string("replay") : name.substr(0, Stackrise::ReplayAsset::kMaxIconName);
}

std::string AssetJson(const PlayedGame& played, const std::vector<Action>& actions,
                      const std::string& comments, const std::string& icon) {
    std::string json = "{\n  \"seed\": " + std::to_string(played.game->seed) +
                       ",\n  \"lineNumber\": " + std::to_string(played.startLineNumber) + ",\n  \"grid\": [";
    for (int32_t y = played.startGrid->height - 1; y >= 0; --y)
        json += std::string(y == played.startGrid->height - 1 ? "\n" : ",\n") + "    \"" +
                GridRow(*played.startGrid, y) + "\"";
    json += "\n  ],\n  \"moves\": [";
    for (std::size_t i = 0; i < played.settleFrames.size(); ++i) {
        const auto [source, dest] = Columns(actions[i]);
        json += std::string(i == 0 ? "\n" : ",\n") + "    {\"sourceCol\": " + std::to_string(source) +
                ", \"destCol\": " + std::to_string(dest) +
                ", \"moveTime\": " + FloatText(PauseBefore(i, played.settleFrames)) + "}";
    }
    json += std::string(played.settleFrames.empty() ? "]" : "\n  ]") + ",\n  \"comments\": " + comments +
            ",\n  \"icon\": " + nlohmann::json(icon).dump() + "\n}\n";
    return json;
}

int RunRecord(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {"--seed", "--actions", "--comments"}, {}, 1);
    if (args.Help()) {
        out << kRecordCommand.help;
        return 0;
    }
    if (args.Plain().empty()) throw UsageError("the output file OUT is missing");
    PlayOptions options;
    options.seed = args.Int32("--seed");
    options.actions = ParseActions(args.Text("--actions"), Stackrise::kDefaultStaticData.BoardWidth);
    if (options.actions.empty()) throw UsageError("--actions needs at least one action");
    options.matchTime = kReplayMatchTime;
    options.tutorial = true;
    const std::string comments = CommentsJson(args);
    const std::string& path = args.Plain().front();

    Platform::Log::SetEchoToStderr(false);
    const PlayedGame played(options);
    if (played.ignoredActions > 0)
        throw std::runtime_error("the game ended before action " +
                                 std::to_string(played.settleFrames.size()) + " (" +
                                 std::to_string(played.ignoredActions) + " actions left): nothing written");
    const std::string asset = AssetJson(played, options.actions, comments, IconName(path));
    const Stackrise::ReplayReadResult check =
        Stackrise::ReplayAsset::Parse(asset, std::filesystem::path(path).filename().string());
    if (!check.Ok()) throw std::runtime_error(check.error + ": nothing written");

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << asset;
    file.close();
    if (!file) throw std::runtime_error(path + " cannot be written");
    float seconds = 0.0f;
    for (const auto& move : check.replay.moves) seconds += move.moveTime;
    out << "stackrise-sim record: wrote " << path << " (" << check.replay.moves.size() << " moves, "
        << check.replay.comments.size() << " comments, " << FloatText(seconds) << " s of pauses)\n";
    return 0;
}

}  // namespace

const SimCommand kRecordCommand{
    "record",
    "write a replay asset from a game played headless",
    "Usage: stackrise-sim record --seed S --actions LIST [--comments FILE] OUT\n"
    "\n"
    "Plays a game as `play --tutorial --match-time 60` does (a replay's game: uncounted, 60 seconds),\n"
    "seed S, performing the actions of LIST (at least one: s>d, pass, undo), and writes the replay asset\n"
    "OUT (docs/replays.md): the board once its first fill has landed, each action as an entry whose\n"
    "moveTime leaves the previous entry's animation time to end, the comments of FILE (a JSON list of\n"
    "{\"text\": ..., \"isLocalized\": ..., \"duration\": ...}) and the icon named after OUT's file name.\n"
    "Nothing is written when the game ends before the last action or the asset would be refused. Check the\n"
    "result with `stackrise-sim replay OUT`: the hand's showing of each move adds to the game's clock.\n",
    RunRecord,
};

}  // namespace StackriseSim
