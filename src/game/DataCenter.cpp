// DataCenter: the records, the profile's persistence (with the rescue of stored texts that cannot be read
// whole) and the startup message.
#include "game/DataCenter.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "events/DataEvents.h"
#include "events/EventDispatcher.h"
#include "game/FormatUtils.h"
#include "game/ISkinApplier.h"
#include "game/IStartupMessagePresenter.h"
#include "game/RoundingUtils.h"
#include "localization/Localization.h"
#include "localization/culture/CultureUtils.h"
#include "platform/core/Application.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RemoteSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/StoredSettings.h"
#include "platform/core/Time.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;

namespace {

constexpr int kSecondsPerMinute = 60;

struct State {
    std::shared_ptr<StaticData> staticData;
    std::shared_ptr<PlayerData> playerData;
    std::shared_ptr<GameData> gameData;
    std::optional<Platform::RemoteSettings::ListenerToken> remoteListener;
};

State& TheState() {
    static State state;
    return state;
}

// The folder of the settings database, where a rescued profile text is written.
std::filesystem::path SettingsFolder() {
    const auto database = Platform::StoredSettings::FilePath();
    if (!database.empty()) return database.parent_path();
    return Platform::DataFolder::Root();  // a store without a database file: its default folder
}

// "20260105T134501Z": the UTC time of now, usable in a file name.
std::string FileTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Writes a stored profile text to a new file beside the settings database and returns its path.
// Throws std::system_error / std::filesystem::filesystem_error when it cannot be written.
std::filesystem::path WriteRescueFile(const std::string& text) {
    const std::filesystem::path folder = SettingsFolder();
    const std::string stem = std::string(DataCenter::kPlayerDataKey) + ".unreadable-" + FileTimestamp();
    std::filesystem::path path = folder / (stem + ".json");
    for (int copy = 2; std::filesystem::exists(path); ++copy)
        path = folder / (stem + "-" + std::to_string(copy) + ".json");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    Platform::DataFolder::WriteFileAtomically(path, std::span<const std::uint8_t>(bytes, text.size()));
    return path;
}

// Keeps a stored profile text that the next save would replace without all of its data; returns the end
// of the log line: where the text went, or why it could not be kept.
std::string RescueStoredProfile(const std::string& text) {
    try {
        return ", old text kept in " + WriteRescueFile(text).string();
    } catch (const std::exception& e) {
        return "; the old text could not be kept (" + std::string(e.what()) + ")";
    }
}

// Every two-character sequence backslash-n becomes a line break.
std::string WithLineBreaks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace

std::shared_ptr<StaticData> DataCenter::StaticData() {
    return TheState().staticData;
}
void DataCenter::SetStaticData(std::shared_ptr<Stackrise::StaticData> value) {
    TheState().staticData = std::move(value);
}
std::shared_ptr<PlayerData> DataCenter::PlayerData() {
    return TheState().playerData;
}
void DataCenter::SetPlayerData(std::shared_ptr<Stackrise::PlayerData> value) {
    TheState().playerData = std::move(value);
}
std::shared_ptr<GameData> DataCenter::GameData() {
    return TheState().gameData;
}
void DataCenter::SetGameData(std::shared_ptr<Stackrise::GameData> value) {
    TheState().gameData = std::move(value);
}

void DataCenter::LoadStaticData() {
    TheState().staticData = std::make_shared<Stackrise::StaticData>();
    EventDispatcher::Raise(Nuvik::EventsService::StaticDataLoadedEvent());
    // One subscription for the run: a second load must not show every message twice.
    if (!TheState().remoteListener)
        TheState().remoteListener =
            Platform::RemoteSettings::AddFetchCompletedListener(&DataCenter::RemoteConfigCompleted);
}

void DataCenter::RemoteConfigCompleted(bool, bool, int) {
    using Platform::RemoteSettings;
    const int id = RemoteSettings::GetInt(kStartupMessageIdKey, 0);
    const int mode = RemoteSettings::GetInt(kStartupMessageModeKey, 0);
    if (mode == int(MessageMode::SingleView) &&
        Platform::StoredSettings::GetInt(kStartupMessageIdKey, 0) >= id)
        return;

    std::string text = RemoteSettings::GetString(kStartupMessageKeyPrefix + CurrentLanguageName());
    if (text.empty()) text = RemoteSettings::GetString(kStartupMessageKeyPrefix);
    text = WithLineBreaks(std::move(text));
    // An empty popup says nothing, and a blocking one would lock the game behind it for good.
    if (text.empty()) {
        Platform::Log::Warning("DATA: startup message " + std::to_string(id) + " has no text -> not shown");
        return;
    }
    auto* presenter = Platform::Engine::ActiveScene().FindFirstObjectImplementing<IStartupMessagePresenter>();
    if (presenter == nullptr) {
        Platform::Log::Info("DATA: no game controller to show startup message " + std::to_string(id) +
                            " -> kept for the next fetch");
        return;
    }
    presenter->ShowStartupMessage(text, mode == int(MessageMode::BlockGame));
    Platform::StoredSettings::SetInt(kStartupMessageIdKey, id);
}

std::shared_ptr<PlayerData> DataCenter::ReadStoredProfile() {
    const std::string text = Platform::StoredSettings::GetString(kPlayerDataKey, "");
    if (text.empty()) return nullptr;

    PlayerDataReadResult read = Stackrise::PlayerData::FromJson(text);
    if (!read.profile) {
        Platform::Log::Error("DATA: stored profile " + read.error + " -> new profile" +
                             RescueStoredProfile(text));
        return nullptr;
    }
    // Mistyped members are replaced at the next save, so their stored values are kept too; members that
    // are only missing (a profile from an older version) lose nothing.
    if (!read.wrongTypeMembers.empty())
        Platform::Log::Warning("DATA: stored profile members of the wrong type (" +
                               JoinNames(read.wrongTypeMembers) + ") -> new-profile values" +
                               RescueStoredProfile(text));
    return std::make_shared<Stackrise::PlayerData>(std::move(*read.profile));
}

void DataCenter::LoadPlayerData() {
    auto profile = ReadStoredProfile();
    if (!profile) profile = std::make_shared<Stackrise::PlayerData>();
    TheState().playerData = profile;
    // A stored skin the profile does not own (edited, or from another build) is not shown: skin 0 is.
    if (profile->skinId < 0 || profile->skinId >= std::max(1, profile->unlockedSkins)) {
        Platform::Log::Warning("DATA: stored skin " + std::to_string(profile->skinId) + " is not among the " +
                               std::to_string(std::max(1, profile->unlockedSkins)) + " unlocked skins -> skin 0");
        profile->skinId = 0;
    }
    ApplySkin(profile->skinId);
    EventDispatcher::Raise(Nuvik::EventsService::PlayerDataLoadedEvent());
    EventDispatcher::Raise(Nuvik::EventsService::SoundDataModifiedEvent());
    EventDispatcher::Raise(Nuvik::EventsService::SkinModifiedEvent());
}

void DataCenter::ApplySkin(int32_t skinId) {
    auto* skins = Platform::Engine::ActiveScene().FindFirstObjectImplementing<ISkinApplier>();
    if (skins == nullptr) {
        Platform::Log::Info("DATA: no skins controller in the scene to apply skin " + std::to_string(skinId) +
                            " -> the look stays as it is");
        return;
    }
    skins->SetSkin(skinId);
}

void DataCenter::SavePlayerData() {
    const auto profile = TheState().playerData;
    if (!profile) {
        Platform::Log::Warning("Trying to save game data but is null!");
        return;
    }
    profile->version = Platform::Application::Version();
    Platform::StoredSettings::SetString(kPlayerDataKey, profile->ToJson());
    // Written by the store's writer thread, so the frame never waits for the disk; a failed write is
    // logged there and retried at the next save. A quit waits for it (Application::Quit).
    Platform::StoredSettings::SaveInBackground();
}

void DataCenter::NewGameData(int32_t level, bool isTutorial) {
    const auto tuning = TheState().staticData;
    if (!tuning) throw std::logic_error("DataCenter::NewGameData: LoadStaticData has not run");
    if (level < 0) level = Platform::Time::FrameCount();
    auto game = std::make_shared<Stackrise::GameData>();
    game->seed = level;
    game->comboFactor = 1;
    game->grid = std::make_shared<Grid>(tuning->BoardWidth, 2 * tuning->BoardHeight);
    game->SetIsTutorial(isTutorial);
    MakeCurrent(std::move(game));
}

void DataCenter::LoadReplayStart(int32_t seed, int32_t lineNumber, const Grid* grid) {
    if (!grid) throw std::invalid_argument("DataCenter::LoadGameData: the replay has no grid");
    auto game = std::make_shared<Stackrise::GameData>();
    game->seed = seed;
    game->comboFactor = 1;
    game->lineNumber = lineNumber;
    game->grid = std::make_shared<Grid>(*grid);
    game->SetIsTutorial(true);
    MakeCurrent(std::move(game));
}

void DataCenter::LoadGameData(std::shared_ptr<Stackrise::GameData> gameData) {
    if (!gameData) throw std::invalid_argument("DataCenter::LoadGameData: no game data to make current");
    MakeCurrent(std::move(gameData));
}

void DataCenter::MakeCurrent(std::shared_ptr<Stackrise::GameData> gameData) {
    TheState().gameData = std::move(gameData);
    EventDispatcher::Raise(Nuvik::EventsService::GameDataLoadedEvent());
}

void DataCenter::ResetData() {
    TheState().playerData.reset();
    TheState().gameData.reset();
}

std::string DataCenter::TimeAttackString(float time) {
    return TimeAttackString(RoundingUtils::RoundToInt(time));
}

std::string DataCenter::TimeAttackString(int32_t time) {
    if (time <= 0) return "0:00";
    return FormatUtils::MinutesSeconds(time / kSecondsPerMinute, time % kSecondsPerMinute);
}

std::string DataCenter::CurrentLanguageName() {
    using namespace Nuvik::Localization;
    const auto culture = Localization::Culture();
    return Culture::ToString(culture ? culture->LanguageCode() : Culture::CultureUtils::GetLanguageCode());
}

void DataCenter::Reset() {
    if (TheState().remoteListener)
        Platform::RemoteSettings::RemoveFetchCompletedListener(*TheState().remoteListener);
    TheState() = State{};
}

}  // namespace Stackrise
