// Boards as pictures and the finger's path; see BoardPictures.h.
#include "support/BoardPictures.h"

#include "board/Tile.h"
#include "events/EventDispatcher.h"
#include "events/InputEvents.h"

namespace TestSupport {

using Nuvik::EventsService::EventDispatcher;

// Turns text pictures into grids and games, and replays a drag as input events. GameOnPicture gets
// its grid from GridFromPicture, while DragByEvents takes no grid and acts only through the
// dispatcher.
std::shared_ptr<Stackrise::Grid> GridFromPicture(const BoardPicture& rows) {
    auto grid = std::make_shared<Stackrise::Grid>(7, 20);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Row 0 is the last string, so the index is flipped: of three strings, r = 0 fills row 2.
        const auto row = static_cast<int32_t>(rows.size() - 1 - r);
        // A short string leaves its remaining cells unset, and characters past the seventh are
        // ignored.
        for (int32_t x = 0; x < 7 && x < static_cast<int32_t>(rows[r].size()); ++x) {
            const char c = rows[r][static_cast<std::size_t>(x)];
            if (c != '.') grid->SetItem(x, row, Stackrise::MakeTile(c - '0', x, row));
        }
    }
    return grid;
}

std::shared_ptr<Stackrise::GameData> GameOnPicture(const BoardPicture& rows, int32_t lineNumber, int32_t seed,
                                                   bool tutorial, float matchTime) {
    auto game = std::make_shared<Stackrise::GameData>();
    game->seed = seed;
    game->lineNumber = lineNumber;
    game->comboFactor = 1;
    game->matchTime = matchTime;
    game->SetIsTutorial(tutorial);
    game->grid = GridFromPicture(rows);
    return game;
}

bool DragByEvents(int32_t source, int32_t dest) {
    Nuvik::EventsService::ColumnSelectedEvent select(source);
    EventDispatcher::Raise(select);
    if (!select.IsColumnSelected()) return false;
    const int32_t step = dest > source ? 1 : -1;
    // Stepping before raising makes a drag from 2 to 4 slide to 3, then 4; equal columns raise
    // only the drop.
    for (int32_t column = source; column != dest;) {
        column += step;
        EventDispatcher::Raise(Nuvik::EventsService::ColumnSlideEvent(source, column));
    }
    EventDispatcher::Raise(Nuvik::EventsService::ColumnDropEvent(source, dest));
    return true;
}

}  // namespace TestSupport
