// stackrise-sim game: one counted game played headless to its end with the game's own components — the
// turn driver (BoardController), the statistics and analytics (StatsController), the rewards rules
// (RewardsController) and the game-over menu's rewards animation (RewardsPanel, without its pictures).
// The game is a player's (not a tutorial, 120 s from the tuning record, seeded S); its actions run as
// `play` runs them, then frames run until the game ends at its time-out, then the rewards animation runs
// to its end. It prints the game (as `play` does), the "Game" analytics event as written, the profile as
// the next save would write it, the rewards list and the numbers of skins and replays the crediting
// compares with. Settings live in a fresh temporary data folder, never the player's; --profile seeds it
// with a stored profile text.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Args.h"
#include "GameJson.h"
#include "SimCommand.h"
#include "SimGame.h"
#include "game/DataCenter.h"
#include "game/GameData.h"
#include "game/RewardInfo.h"
#include "game/RewardsController.h"
#include "game/StatsController.h"
#include "platform/core/Application.h"
#include "platform/core/AssetPackage.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Analytics.h"
#include "platform/core/Scene.h"
#include "platform/core/StoredSettings.h"
#include "presentation/BoardController.h"
#include "replay/ReplayAsset.h"
#include "replay/ReplayController.h"
#include "skins/SkinIcon.h"
#include "skins/SkinsController.h"
#include "ui/menu/RewardsPanel.h"

namespace StackriseSim {
namespace {

constexpr std::uintmax_t kMaxProfileBytes = 1u << 20;  // bytes: a stored profile is a few hundred
constexpr int kMaxFramesToEnd = 60 * 60 * 60;          // frames: an hour of game time at 1/60 s

std::string ReadProfile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error("--profile: cannot read '" + path.string() + "': " + error.message());
    if (size > kMaxProfileBytes)
        throw std::runtime_error("--profile: '" + path.string() + "' is larger than a profile can be (" +
                                 std::to_string(kMaxProfileBytes) + " bytes)");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) throw std::runtime_error("--profile: cannot read '" + path.string() + "'");
    return text.str();
}

// The "Game" event's line from the analytics file, as {"name", "params": [[name, number], ...]}.
std::string AnalyticsJson() {
    std::ifstream file(Platform::DataFolder::FilePath(Platform::Analytics::FileName));
    std::string line, last;
    while (std::getline(file, line))
        if (!line.empty()) last = line;
    if (last.empty()) return "null";
    const auto event = nlohmann::ordered_json::parse(last);
    std::string json = "{\"name\": " + event.at("event").dump() + ", \"params\": [";
    bool first = true;
    for (const auto& [name, value] : event.at("params").items()) {
        json += (first ? "[" : ", [") + nlohmann::json(name).dump() + ", " + value.dump() + "]";
        first = false;
    }
    return json + "]}";
}

std::string RewardsJson(const std::vector<Stackrise::RewardInfo>& rewards) {
    std::string json = "[";
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        json += (i == 0 ? "[" : ", [") + std::to_string(static_cast<int32_t>(rewards[i].type)) + ", " +
                std::to_string(rewards[i].linesRequired) + "]";
    }
    return json + "]";
}

// The profile's text as the next save writes it (the application version stamped), without saving.
std::string NextSavedProfile() {
    Stackrise::PlayerData profile = *Stackrise::DataCenter::PlayerData();
    profile.version = Platform::Application::Version();
    return profile.ToJson();
}

void RunFramesUntil(const std::function<bool()>& done, const char* what) {
    for (int frame = 0; !done(); ++frame) {
        if (frame >= kMaxFramesToEnd) throw std::runtime_error(std::string(what) + " within an hour of game time");
        Platform::Engine::RunFrame();
    }
}

// The parts of a counted game beside the board: statistics, rewards, the skins and replays counted.
struct GameWorld {
    Stackrise::StatsController* stats = nullptr;
    Stackrise::RewardsController* rewards = nullptr;
    Stackrise::RewardsPanel* panel = nullptr;
};

GameWorld BuildWorld() {
    Platform::Scene& scene = Platform::Engine::ActiveScene();
    GameWorld world;
    Platform::SceneNode& node = scene.CreateNode("GameController");
    world.stats = &node.AddComponent<Stackrise::StatsController>();
    world.rewards = &node.AddComponent<Stackrise::RewardsController>();
    world.rewards->rewards = Stackrise::RewardInfo::LoadList();
    // The skins by their icons, as the menu counts them; no skin is applied (the rules need none).
    auto& skins = scene.CreateNode("Skins").AddComponent<Stackrise::SkinsController>();
    skins.skins = Stackrise::SkinIcon::LoadAll(Platform::AssetPackage::StreamingAssetsRoot() / "icons",
                                               Stackrise::SkinsController::ShippedSkinNames());
    // The shipped replays, as the menu counts them.
    scene.CreateNode("Replays").AddComponent<Stackrise::ReplayController>().replayAssets =
        Stackrise::ReplayAsset::LoadFolder(Stackrise::ReplayAsset::DefaultFolder());
    world.panel = &scene.CreateNode("RewardsPanel").AddComponent<Stackrise::RewardsPanel>();
    return world;
}

int RunGame(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {"--seed", "--actions", "--profile"}, {});
    if (args.Help()) {
        out << kGameCommand.help;
        return 0;
    }
    const int32_t seed = args.Int32("--seed");
    if (!args.Has("--actions")) throw UsageError("--actions is required (at least one action)");
    const auto actions = ParseActions(args.Text("--actions"), Stackrise::kDefaultStaticData.BoardWidth);
    if (actions.empty()) throw UsageError("--actions needs at least one action");
    const std::string profile = args.Has("--profile") ? ReadProfile(args.Text("--profile")) : std::string();

    Platform::Log::SetEchoToStderr(false);  // stdout holds the JSON; stderr is for usage errors
    ScratchDataFolder dataFolder;
    EngineRun run;
    EventRecorder recorder;
    if (!profile.empty()) Platform::StoredSettings::SetString(Stackrise::DataCenter::kPlayerDataKey, profile);
    Stackrise::DataCenter::LoadStaticData();
    Stackrise::DataCenter::LoadPlayerData();
    const Stackrise::BoardScene scene = Stackrise::BoardSceneBuilder::Build();
    const GameWorld world = BuildWorld();
    const Stackrise::BoardController& board = *scene.controller;

    recorder.events.clear();  // only the game's own events
    Stackrise::DataCenter::NewGameData(seed, false);
    const auto game = Stackrise::DataCenter::GameData();
    game->matchTime = static_cast<float>(Stackrise::DataCenter::StaticData()->GameTime);
    RunUntilSettled(board, recorder);
    int ignored = 0;
    for (const Action& action : actions) {
        if (recorder.ended) {
            ++ignored;
            continue;
        }
        Perform(action);
        RunUntilSettled(board, recorder);
    }
    RunFramesUntil([&] { return recorder.ended; }, "the game did not end");
    // The game-over menu's rewards animation, to its end.
    const Platform::TaskHandle animation = world.panel->StartTask(world.panel->ShowEndGameAnimation());
    RunFramesUntil([&] { return !animation.Running(); }, "the rewards animation did not end");

    out << "{\"game\": " << GameJson(*game, board, recorder, ignored) << ",\n \"analytics\": " << AnalyticsJson()
        << ",\n \"profile\": " << NextSavedProfile() << ",\n \"rewards\": " << RewardsJson(world.rewards->rewards)
        << ", \"skinCount\": " << Stackrise::RewardsPanel::SkinCount()
        << ", \"replayCount\": " << Stackrise::RewardsPanel::ReplayCount() << "}\n";
    return 0;
}

}  // namespace

const SimCommand kGameCommand{
    "game",
    "play one counted game to its end with the statistics and the rewards animation",
    "Usage: stackrise-sim game --seed S --actions LIST [--profile FILE]\n"
    "\n"
    "Plays one counted game (not a tutorial, 120 s, seeded S) headless with the game's own statistics and\n"
    "rewards components: the actions of LIST (at least one; as for 'play': s>d, pass, undo) run as 'play'\n"
    "runs them, then frames (1/60 s each) run until the game ends at its time-out, then the game-over\n"
    "menu's rewards animation runs to its end. --profile FILE starts from the profile text in FILE (as\n"
    "stored under \"PlayerData\") instead of a new profile. Prints one JSON object:\n"
    "  game         the object 'play' prints, at the end\n"
    "  analytics    the \"Game\" event: {\"name\", \"params\": [[name, number], ...]} in order, numbers as sent\n"
    "  profile      the profile as the next save would write it\n"
    "  rewards      the rewards list as [type, linesRequired] pairs (type 0 skin, 1 replay)\n"
    "  skinCount, replayCount   the numbers of skins and replays the crediting compares with\n",
    RunGame,
};

}  // namespace StackriseSim
