// StatsPanel: the lifetime statistics of the profile (PlayerData::statsData) — best, last and average
// score, best combo, hours played, games, lines and undos — written into its texts every time it
// becomes active. The average is the mean of the last scores truncated toward zero, summed in 64 bits
// (ten scores near the 32-bit limit must not wrap). In the menu it stands under the score sheet, in
// the score tab. Depends on MenuPanel, game (DataCenter, FormatUtils) and platform/core (Text).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/menu/MenuPanel.h"

namespace Platform {
class Text;
}

namespace Stackrise {

class StatsPanel : public MenuPanel {
public:
    Platform::Text* highScore = nullptr;  // own subtree, like every text here
    Platform::Text* avgScore = nullptr;
    Platform::Text* lastScore = nullptr;
    Platform::Text* highestCombo = nullptr;
    Platform::Text* totalTime = nullptr;  // whole hours
    Platform::Text* totalGames = nullptr;
    Platform::Text* totalLines = nullptr;
    Platform::Text* totalUndos = nullptr;

    // The mean of scores truncated toward zero; 0 for none.
    [[nodiscard]] static int64_t AverageScore(const std::vector<int32_t>& scores);

protected:
    void OnEnable() override;
};

}  // namespace Stackrise
