// DataCenter: the one static holder of the game's three records — the tuning numbers (StaticData), the
// player's profile (PlayerData) and the running game (GameData). It creates them, loads and saves the
// profile through the stored settings, starts new games and replays, shows the remote startup message
// and formats times. Depends on the board, the event service, the engine core's stored and remote
// settings, time, log and data folder and scene (the skins controller and the game controller are found
// there through ISkinApplier and IStartupMessagePresenter), and the localization facade (culture).
//
// Stored settings keys: "PlayerData" (the profile's JSON text), "StartupMessageId" (integer). Remote
// keys read: "StartupMessageId", "StartupMessageMode", "StartupMessage_<language>", "StartupMessage_".
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "board/Grid.h"
#include "board/StaticData.h"
#include "game/GameData.h"
#include "game/PlayerData.h"

namespace Stackrise {

// A replay's starting position: its seed, next line number and grid (a Grid or a std::shared_ptr<Grid>).
template <class R>
concept ReplayStart = requires(const R& replay) {
    { replay.seed } -> std::convertible_to<int32_t>;
    { replay.lineNumber } -> std::convertible_to<int32_t>;
    replay.grid;
};

// Static holder of the game's records and their persistence.
class DataCenter {
public:
    // How a startup message from the remote settings is shown.
    enum class MessageMode : int32_t {
        SingleView = 0,      // once per new message id
        ContinuousView = 1,  // at every completed fetch
        BlockGame = 2,       // at every completed fetch, and it can never be dismissed
    };

    static constexpr const char* kPlayerDataKey = "PlayerData";
    static constexpr const char* kStartupMessageIdKey = "StartupMessageId";
    static constexpr const char* kStartupMessageModeKey = "StartupMessageMode";
    static constexpr const char* kStartupMessageKeyPrefix = "StartupMessage_";

    // The records; each is null until loaded or created.
    [[nodiscard]] static std::shared_ptr<Stackrise::StaticData> StaticData();
    static void SetStaticData(std::shared_ptr<Stackrise::StaticData> value);
    [[nodiscard]] static std::shared_ptr<Stackrise::PlayerData> PlayerData();
    static void SetPlayerData(std::shared_ptr<Stackrise::PlayerData> value);
    [[nodiscard]] static std::shared_ptr<Stackrise::GameData> GameData();
    static void SetGameData(std::shared_ptr<Stackrise::GameData> value);

    // Creates the tuning record, raises StaticDataLoadedEvent, then listens for completed remote fetches
    // (once, however often it runs).
    static void LoadStaticData();
    // The startup-message handler; its arguments are not used.
    static void RemoteConfigCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
    // Reads the stored profile (a new one when there is none or it cannot be read), applies its skin (skin
    // 0, logged, when the stored one is not among the unlocked skins), then
    // raises PlayerDataLoadedEvent, SoundDataModifiedEvent and SkinModifiedEvent. A stored text that cannot
    // be read whole (not a JSON object, or members of the wrong type) is kept in a file beside the
    // settings database.
    static void LoadPlayerData();
    // Stamps the application version and stores the profile's JSON text, then saves the store to disk.
    // Without a profile: the warning "Trying to save game data but is null!" and nothing else.
    static void SavePlayerData();
    // A new game of a 7 x 20 grid seeded by level (the frame counter when level < 0), made current, then
    // GameDataLoadedEvent. Throws std::logic_error before LoadStaticData.
    static void NewGameData(int32_t level, bool isTutorial);
    // An uncounted game from a replay's start: its seed, line number and a copy of its grid, then
    // GameDataLoadedEvent. The replay itself is never changed. Throws std::invalid_argument for a
    // replay without a grid.
    template <ReplayStart R>
    static void LoadGameData(const R& replayData) {
        const Grid* grid = nullptr;
        if constexpr (std::is_convertible_v<decltype(replayData.grid), const Grid&>)
            grid = &replayData.grid;
        else
            grid = replayData.grid.get();
        LoadReplayStart(replayData.seed, replayData.lineNumber, grid);
    }
    // Makes an existing record current again, then GameDataLoadedEvent. Throws std::invalid_argument for
    // a null record.
    static void LoadGameData(std::shared_ptr<Stackrise::GameData> gameData);
    // Has the skins controller (the scene's ISkinApplier) apply a skin; logged when there is none.
    static void ApplySkin(int32_t skinId);
    // PlayerData and GameData back to null.
    static void ResetData();

    // Seconds as "m:ss" after rounding halves to even ("0:00" for 0 or less).
    [[nodiscard]] static std::string TimeAttackString(float time);
    [[nodiscard]] static std::string TimeAttackString(int32_t time);

    // The name of the current culture's language code ("en", "zh_HANS"): the localization facade's
    // culture, or the device's language while the facade has none.
    [[nodiscard]] static std::string CurrentLanguageName();

    // Forgets every record and stops listening for remote fetches (tests, engine restarts).
    static void Reset();

private:
    static void LoadReplayStart(int32_t seed, int32_t lineNumber, const Grid* grid);
    static void MakeCurrent(std::shared_ptr<Stackrise::GameData> gameData);
    static std::shared_ptr<Stackrise::PlayerData> ReadStoredProfile();
};

}  // namespace Stackrise
