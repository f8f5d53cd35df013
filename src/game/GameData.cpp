// GameData: the scoring rules and the move log. Raises its events through the event dispatcher.
#include "game/GameData.h"

#include <algorithm>
#include <limits>

#include "events/EventDispatcher.h"
#include "events/TurnEvents.h"
#include "game/RoundingUtils.h"

namespace Stackrise {

using Nuvik::EventsService::ComboFactorUpdateEvent;
using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::MoveDataEvent;
using Nuvik::EventsService::ScoreUpdateEvent;

namespace {

constexpr int64_t kMaxScore = std::numeric_limits<int32_t>::max();  // points

// a + b held within the 32-bit range, so that no factor or counter ever wraps around.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = int64_t(a) + b;
    return int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), kMaxScore));
}

}  // namespace

void GameData::AddScore(int32_t deletedTilesCount) {
    // Formed in 64 bits: the product and the sum of two 32-bit values cannot overflow there.
    const int64_t sum = int64_t(score) + int64_t(deletedTilesCount) * int64_t(comboFactor);
    score = int32_t(std::clamp<int64_t>(sum, 0, kMaxScore));
    EventDispatcher::Raise(ScoreUpdateEvent());
}

void GameData::HandleComboUp(int32_t combo) {
    if (combo > 1)
        comboFactor = SaturatingAdd(comboFactor, int64_t(combo) - 1);
    else
        comboFactor = std::max(1, SaturatingAdd(comboFactor, -1));
    EventDispatcher::Raise(ComboFactorUpdateEvent());
}

void GameData::UseUndo() {
    comboFactor = 1;
    undosUsed = SaturatingAdd(undosUsed, 1);
    maxLineNumber = std::max(maxLineNumber, lineNumber);
    EventDispatcher::Raise(ComboFactorUpdateEvent());
}

float GameData::MoveTime() const {
    return RoundingUtils::RoundToHundredths(gameTime - prevMoveTime);
}

const MoveData& GameData::AppendMove(int32_t sourceCol, int32_t destCol) {
    MoveData& entry = moves.emplace_back(MoveData{sourceCol, destCol, comboFactor, score, MoveTime()});
    MoveDataEvent evt;
    evt.moveData = std::make_shared<MoveData>(entry);
    EventDispatcher::Raise(evt);
    return moves.back();
}

}  // namespace Stackrise
