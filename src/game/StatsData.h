// StatsData: the lifetime statistics kept inside the player's profile. Plain data; standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Stackrise {

// Lifetime statistics of the counted games; all zero or empty in a new profile.
struct StatsData {
    static constexpr std::size_t kMaxLastScores = 10;  // games kept in lastScores

    int32_t highScore = 0;            // best score at the end of a counted turn
    std::vector<int32_t> lastScores;  // final scores of the last counted games, oldest first
    float timeAttack = 0.0f;          // seconds: lowest non-zero game time passed to HandleTimeAttackEvent
    int32_t highestCombo = 0;         // highest combo factor at the end of a counted turn
    int32_t totalMinutes = 0;         // minutes the application has run with this profile
    int32_t totalGames = 0;           // counted games that ended
    int32_t totalLines = 0;           // counted turns that ended with a new line
    int32_t totalUndos = 0;           // undos started in counted games

    friend bool operator==(const StatsData&, const StatsData&) = default;
};

}  // namespace Stackrise
