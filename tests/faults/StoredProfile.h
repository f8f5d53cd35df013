// The profile as it lies in a data folder, for the fault tests: written and read through the game's
// own store and profile format, the rescued copies beside it, and the check that nothing of a profile
// was lost between two readings. Depends on game (PlayerData) and platform/core (StoredSettings).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/PlayerData.h"

namespace FaultTests {

// A profile with something to lose: unlocks, reward progress, statistics and scores.
[[nodiscard]] Stackrise::PlayerData SeasonedProfile();

// Stores profile in folder's settings database as the game saves it (the store is closed afterwards).
void WriteProfile(const std::filesystem::path& folder, const Stackrise::PlayerData& profile);

// The profile stored in folder, read as the game reads it; none when there is no readable profile.
[[nodiscard]] std::optional<Stackrise::PlayerData> ReadProfile(const std::filesystem::path& folder);

// The files the store and the data center set aside as unreadable (settings.db.corrupt-<n>,
// PlayerData.unreadable-<time>.json).
[[nodiscard]] std::vector<std::filesystem::path> RescuedFiles(const std::filesystem::path& folder);

// Checks that after holds everything before held: the same choices, no fewer unlocks, no statistic
// lower; context goes into the failure messages.
void ExpectNothingLost(const Stackrise::PlayerData& before, const Stackrise::PlayerData& after,
                       const std::string& context);

}  // namespace FaultTests
