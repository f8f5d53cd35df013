// The JSON object that `play` prints for a game; see GameJson.h.
#include "GameJson.h"

#include <cstdint>
#include <vector>

#include "game/GameData.h"
#include "presentation/BoardController.h"

namespace StackriseSim {

namespace {

// Builds the result object as one line of text by joining strings, with no JSON library. GameJson
// takes numbers from the game, its state from the board, and the events and ended flag from the
// recorder, then passes the rows, moves and events through JsonList, which calls a function to
// render each item. Quoted adds the quotes and escapes nothing, so its input must hold no quotes,
// backslashes or control characters; here it gets grid rows and event texts.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The separator goes before each item except the first, so an empty list gives "[]". The item
// function must return finished JSON text, since nothing is quoted here.
template <class List, class Item>
std::string JsonList(const List& items, Item item) {
    std::string text = "[";
    bool first = true;
    for (const auto& value : items) {
        if (!first) text += ", ";
        first = false;
        text += item(value);
    }
    return text + "]";
}

}  // namespace

// Gives exactly one character per column, x = 0 first, so a string index is also a column number.
// A type outside 0-9 becomes '?' instead of a second digit or a sign that would shift the columns
// after it.
std::string GridRow(const Stackrise::Grid& grid, int32_t y) {
    std::string row;
    for (int32_t x = 0; x < grid.width; ++x) {
        const auto& tile = grid.Item(x, y);
        if (!Stackrise::HasTile(tile))
            row += '.';
        else
            row += tile->type >= 0 && tile->type <= 9 ? static_cast<char>('0' + tile->type) : '?';
    }
    return row;
}

std::string GameJson(const Stackrise::GameData& game, const Stackrise::BoardController& board,
                     const EventRecorder& recorder, int ignoredActions) {
    std::vector<int32_t> rows;
    // Counts down because the highest y is the top row: a height of 20 gives 19, 18, ... 0.
    for (int32_t y = game.grid->height - 1; y >= 0; --y) rows.push_back(y);
    auto boolText = [](bool value) { return std::string(value ? "true" : "false"); };
    std::string json = "{";
    json += "\"seed\": " + std::to_string(game.seed);
    json += ", \"lineNumber\": " + std::to_string(game.lineNumber);
    json += ", \"linesCleared\": " + std::to_string(game.LinesCleared());
    json += ", \"score\": " + std::to_string(game.score);
    json += ", \"comboFactor\": " + std::to_string(game.comboFactor);
    json += ", \"maxCombo\": " + std::to_string(game.maxCombo);
    json += ", \"avgCombo\": " + FloatText(game.avgCombo);
    json += ", \"undosUsed\": " + std::to_string(game.undosUsed);
    json += ", \"isGameOver\": " + boolText(board.IsGameOver());
    // These two flags have different sources: the board's own state, and the recorder having heard
    // LevelFailedEvent.
    json += ", \"ended\": " + boolText(recorder.ended);
    json += ", \"ignoredActions\": " + std::to_string(ignoredActions);
    json += ", \"grid\": " + JsonList(rows, [&game](int32_t y) { return Quoted(GridRow(*game.grid, y)); });
    json += ", \"moves\": " + JsonList(game.moves, [](const Stackrise::MoveData& move) {
                return "{\"sourceCol\": " + std::to_string(move.sourceCol) +
                       ", \"destCol\": " + std::to_string(move.destCol) +
                       ", \"combo\": " + std::to_string(move.combo) +
                       ", \"score\": " + std::to_string(move.score) + "}";
            });
    json += ", \"events\": " + JsonList(recorder.events, Quoted);
    return json + "}";
}

}  // namespace StackriseSim
