// A chosen start for the scripted counted game; see StartPosition.h.
#include "app/StartPosition.h"

#include <algorithm>
#include <memory>

#include "board/Grid.h"
#include "board/StaticData.h"
#include "board/Tile.h"
#include "game/DataCenter.h"
#include "game/GameData.h"

namespace Stackrise {

// Turns start-position text into rows and puts them into the running game. ParseRows checks the
// text against the tuning's board size and keeps its order, highest row first. Apply later flips
// that order into grid rows, changes a copy of the game and hands the copy to DataCenter.
std::variant<std::vector<std::string>, std::string> StartPosition::ParseRows(const std::string& text) {
    const StaticData tuning;
    const auto width = static_cast<std::size_t>(tuning.BoardWidth);
    const auto height = static_cast<std::size_t>(2 * tuning.BoardHeight);  // a game's grid
    std::vector<std::string> rows;
    // The bound is <= so that a trailing comma still yields a last, empty row, which the width
    // check rejects; empty text likewise gives one empty row. Without a further comma the cut is
    // clamped to the text's end, and at then steps past it and ends the loop.
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        rows.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    if (rows.size() > height)
        return "--start-grid: " + std::to_string(rows.size()) + " rows, the board has " + std::to_string(height);
    for (const std::string& row : rows) {
        const bool cells = std::all_of(row.begin(), row.end(), [](char c) { return c == '.' || (c >= '0' && c <= '4'); });
        if (row.size() != width || !cells)
            return "--start-grid wants rows of " + std::to_string(width) + " cells ('.' or 0-4): '" + row + "'";
    }
    return rows;
}

bool StartPosition::Apply() const {
    const auto running = DataCenter::GameData();
    if (!running) return false;
    auto game = std::make_shared<GameData>(*running);
    if (rows) {
        auto grid = std::make_shared<Grid>(running->grid->width, running->grid->height);
        for (std::size_t r = 0; r < rows->size(); ++r) {
            // The first text row is the highest: of three rows, r = 0 goes to grid row 2 and r = 2
            // to row 0.
            const auto row = static_cast<int32_t>(rows->size() - 1 - r);
            const std::string& cells = (*rows)[r];
            for (int32_t x = 0; x < grid->width && x < static_cast<int32_t>(cells.size()); ++x) {
                const char c = cells[static_cast<std::size_t>(x)];
                if (c != '.') grid->SetItem(x, row, MakeTile(c - '0', x, row));
            }
        }
        game->grid = grid;
    } else {
        // Copied, so the new game does not share its grid with the running one.
        game->grid = std::make_shared<Grid>(*running->grid);
    }
    if (comboFactor) game->comboFactor = *comboFactor;
    // gameTime counts up: with a matchTime of 120, 10 seconds left gives 110.
    if (secondsLeft) game->gameTime = std::clamp(game->matchTime - *secondsLeft, 0.0f, game->matchTime);
    DataCenter::LoadGameData(game);
    return true;
}

}  // namespace Stackrise
