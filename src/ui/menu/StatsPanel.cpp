// The lifetime statistics; see StatsPanel.h.
#include "ui/menu/StatsPanel.h"

#include <numeric>

#include "game/DataCenter.h"
#include "game/FormatUtils.h"
#include "platform/core/ui/Text.h"

namespace Stackrise {
namespace {

// Writes the profile's statistics into the texts on each activation, working from one StatsData
// value; without a profile a default-constructed one stands in.
void Show(Platform::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

}  // namespace

int64_t StatsPanel::AverageScore(const std::vector<int32_t>& scores) {
    if (scores.empty()) return 0;
    // The int64_t seed sets the type of the running sum; a plain 0 would add in int.
    const int64_t sum = std::accumulate(scores.begin(), scores.end(), int64_t{0});
    return sum / static_cast<int64_t>(scores.size());  // integer division truncates toward zero
}

void StatsPanel::OnEnable() {
    const auto profile = DataCenter::PlayerData();
    const StatsData stats = profile ? profile->statsData : StatsData{};
    Show(highScore, FormatUtils::GroupedInteger(stats.highScore));
    // The newest score is taken from the end of the list; an empty list shows 0, since back()
    // needs an element.
    Show(lastScore, FormatUtils::GroupedInteger(stats.lastScores.empty() ? 0 : stats.lastScores.back()));
    Show(avgScore, FormatUtils::GroupedInteger(AverageScore(stats.lastScores)));
    Show(highestCombo, std::to_string(stats.highestCombo));
    // Whole hours only: 59 minutes show 0 and 150 show 2.
    Show(totalTime, FormatUtils::GroupedInteger(stats.totalMinutes / 60));
    Show(totalGames, FormatUtils::GroupedInteger(stats.totalGames));
    Show(totalLines, FormatUtils::GroupedInteger(stats.totalLines));
    Show(totalUndos, FormatUtils::GroupedInteger(stats.totalUndos));
}

}  // namespace Stackrise
