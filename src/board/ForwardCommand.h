// ForwardCommand: the start of a pass turn, one that moved no tiles and only brings a new line.
#pragma once

#include "board/GameCommand.h"

namespace Nuvik::EventsService {

// Marks a pass turn on the command stack; it has no effect on the grid.
class ForwardCommand : public GameCommand {
public:
    ForwardCommand() = default;
};

}  // namespace Nuvik::EventsService
