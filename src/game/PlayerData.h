// PlayerData: the player's profile — name, sound switches, chosen skin, reward progress, unlocked skins
// and replays, lifetime statistics — with its setting and statistics operations and its stored form, one
// JSON object whose members are the fields in declaration order. Depends on StatsData, the event service
// and nlohmann-json; the statistics operations read the running game from DataCenter, and SetSkin
// applies the skin through DataCenter::ApplySkin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/StatsData.h"

namespace Stackrise {

struct PlayerDataReadResult;

// The stored profile of the player.
class PlayerData {
public:
    static constexpr const char* kDefaultName = "Anonymous";

    std::string name = kDefaultName;     // nothing changes it
    std::optional<std::string> version;  // application version, written at every save; never read
    bool isNewPlayer = true;             // read by the tutorial; nothing sets it false
    bool sfxOn = true;                   // sound effects on
    bool musicOn = true;                 // music on
    int32_t skinId = 0;                  // index of the selected skin
    int32_t currentRewardProgress = 0;   // lines counted toward the current reward
    int32_t unlockedSkins = 1;           // skins 0 to unlockedSkins - 1 may be chosen
    int32_t unlockedReplays = 0;         // replays 0 to unlockedReplays - 1 may be played
    float totalRevenue = 0.0f;           // nothing changes it
    StatsData statsData;                 // lifetime statistics

    // Index of the current reward: unlockedSkins + unlockedReplays.
    [[nodiscard]] int32_t UnlockedRewards() const { return unlockedSkins + unlockedReplays; }

    // Store the switch and raise SoundDataModifiedEvent, only when the value changes.
    void SetSfx(bool on);
    void SetMusic(bool on);
    // When id differs from skinId: take it, have the skins controller apply it, raise SkinModifiedEvent.
    void SetSkin(int32_t id);

    // A counted turn ended with a new line: high score and highest combo from the running game, one more
    // line.
    void HandleEndOfTurnEvent();
    // A counted game ended: its score joins lastScores (the oldest dropped beyond 10), one more game,
    // and the profile is saved.
    void HandleLevelFailedEvent();
    // Keeps the lowest non-zero game time.
    void HandleTimeAttackEvent();
    // One more undo in a counted game.
    void HandleUndoEvent();

    // The stored text: one compact JSON object, members in field order, statsData nested.
    [[nodiscard]] std::string ToJson() const;

    // Reads a stored text by member name into a new profile: members missing or of the wrong type keep
    // the new-profile values, as do lastScores entries that are not 32-bit integers.
    [[nodiscard]] static PlayerDataReadResult FromJson(std::string_view text);

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

// What reading a stored profile text gave.
struct PlayerDataReadResult {
    std::optional<PlayerData> profile;          // none when the text is not a JSON object
    std::string error;                          // why there is no profile
    std::vector<std::string> wrongTypeMembers;  // members present with a value of the wrong type
};

}  // namespace Stackrise
