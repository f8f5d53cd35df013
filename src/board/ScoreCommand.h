// ScoreCommand: the points a turn added, so that an undo can take them back.
#pragma once

#include <cstdint>

#include "board/GameCommand.h"

namespace Nuvik::EventsService {

// The score of one turn; it has no effect on the grid (the turn driver takes the points back).
class ScoreCommand : public GameCommand {
public:
    int32_t score = 0;  // points

    explicit ScoreCommand(int32_t score) : score(score) {}
};

}  // namespace Nuvik::EventsService
