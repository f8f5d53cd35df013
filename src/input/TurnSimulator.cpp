// The one-turn simulator; see TurnSimulator.h. Each step follows the board rule of the same name in
// BoardLogic and Grid, on colours instead of tile objects.
#include "input/TurnSimulator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "board/BoardLogic.h"
#include "board/StaticData.h"

namespace Stackrise {

namespace {

// Advances a stamp; when it wraps, the stamps already written could be mistaken for the new one, so
// they are wiped first.
void NextStamp(uint32_t& stamp, std::vector<uint32_t>& stamps) {
    if (++stamp == 0) {
        std::fill(stamps.begin(), stamps.end(), 0u);
        stamp = 1;
    }
}

}  // namespace

void TurnSimulator::Load(const Grid& grid) {
    const std::size_t count = std::size_t(grid.width) * std::size_t(grid.height);
    if (grid.width != _width || grid.height != _height) {
        _width = grid.width;
        _height = grid.height;
        _loaded.assign(count, kEmpty);
        _cells.assign(count, kEmpty);
        _changedColumns.assign(std::size_t(_width), 0);
        _holedColumns.assign(std::size_t(_width), 0);
        _visitStamp.assign(count, 0u);
        _removeStamp.assign(count, 0u);
        _visit = 0;
        _pass = 0;
        // No list can hold more cells than the grid has, so these never grow during a search.
        _toCheck.reserve(count);
        _picked.reserve(count);
        _group.reserve(count);
        _removed.reserve(count);
    }
    const TileList& tiles = grid.Tiles();
    for (std::size_t i = 0; i < count; ++i) _loaded[i] = HasTile(tiles[i]) ? tiles[i]->type : kEmpty;
    std::copy(_loaded.begin(), _loaded.end(), _cells.begin());
    std::fill(_changedColumns.begin(), _changedColumns.end(), uint8_t{0});
    _loadedHasHoles = false;
    for (int32_t x = 0; x < _width && !_loadedHasHoles; ++x) {
        bool empty = false;  // an empty cell seen lower in the column
        for (int32_t y = 0; y < _height; ++y) {
            if (_loaded[Index(x, y)] == kEmpty) {
                empty = true;
            } else if (empty) {
                _loadedHasHoles = true;
                break;
            }
        }
    }
}

std::size_t TurnSimulator::RunLength(const std::vector<int32_t>& cells, int32_t column) const {
    if (column < 0 || column >= _width) return 0;
    std::size_t length = 0;
    int32_t colour = kEmpty;
    for (int32_t row = _height - 1; row >= kDefaultStaticData.BoardPreviewRows; --row) {
        const int32_t cell = cells[Index(column, row)];
        if (cell == kEmpty) continue;  // gaps do not end a run
        if (length == 0) {
            colour = cell;
        } else if (cell != colour) {
            break;
        }
        ++length;
    }
    return length;
}

void TurnSimulator::Restore() {
    for (int32_t x = 0; x < _width; ++x) {
        if (!_changedColumns[std::size_t(x)]) continue;
        for (int32_t y = 0; y < _height; ++y) _cells[Index(x, y)] = _loaded[Index(x, y)];
        _changedColumns[std::size_t(x)] = 0;
    }
}

bool TurnSimulator::Move(int32_t source, int32_t dest) {
    _toCheck.clear();
    _picked.clear();
    int32_t colour = kEmpty;
    for (int32_t row = _height - 1; row >= kDefaultStaticData.BoardPreviewRows; --row) {
        const std::size_t cell = Index(source, row);
        if (_cells[cell] == kEmpty) continue;
        if (_picked.empty()) {
            colour = _cells[cell];
        } else if (_cells[cell] != colour) {
            break;
        }
        _picked.push_back(cell);
    }
    if (_picked.empty()) return false;

    for (const std::size_t cell : _picked) _cells[cell] = kEmpty;
    int32_t landing = 0;  // one above the destination's highest tile, gaps below it kept
    for (int32_t row = _height - 1; row >= 0; --row) {
        if (_cells[Index(dest, row)] != kEmpty) {
            landing = row + 1;
            break;
        }
    }
    if (int64_t(landing) + int64_t(_picked.size()) > _height) {
        for (const std::size_t cell : _picked) _cells[cell] = colour;  // does not fit: put back
        return false;
    }
    for (std::size_t i = 0; i < _picked.size(); ++i) {
        const std::size_t cell = Index(dest, landing + int32_t(i));
        _cells[cell] = colour;
        _toCheck.push_back(cell);
    }
    _changedColumns[std::size_t(source)] = 1;
    _changedColumns[std::size_t(dest)] = 1;
    return true;
}

std::size_t TurnSimulator::CollectGroup(std::size_t start) {
    NextStamp(_visit, _visitStamp);
    _group.clear();
    const int32_t colour = _cells[start];
    _group.push_back(start);
    _visitStamp[start] = _visit;
    const int32_t lowestRow = kDefaultStaticData.BoardPreviewRows;
    // Breadth first from the start, never entering the preview rows (the start itself may stand there).
    for (std::size_t next = 0; next < _group.size(); ++next) {
        const auto x = int32_t(_group[next] % std::size_t(_width));
        const auto y = int32_t(_group[next] / std::size_t(_width));
        const int32_t neighbours[4][2] = {{x, y - 1}, {x - 1, y}, {x + 1, y}, {x, y + 1}};
        for (const auto& [nx, ny] : neighbours) {
            if (nx < 0 || nx >= _width || ny < lowestRow || ny >= _height) continue;
            const std::size_t cell = Index(nx, ny);
            if (_cells[cell] != colour || _visitStamp[cell] == _visit) continue;
            _visitStamp[cell] = _visit;
            _group.push_back(cell);
        }
    }
    return _group.size();
}

int32_t TurnSimulator::RemoveGroups() {
    NextStamp(_pass, _removeStamp);
    _removed.clear();
    for (const std::size_t start : _toCheck) {
        // A cell already marked lies in a group already taken whole: its own group is inside it.
        if (_cells[start] == kEmpty || _removeStamp[start] == _pass) continue;
        if (CollectGroup(start) < std::size_t(BoardLogic::kMinGroupSize)) continue;
        for (const std::size_t member : _group) {
            if (_removeStamp[member] == _pass) continue;
            _removeStamp[member] = _pass;
            _removed.push_back(member);
        }
    }
    for (const std::size_t cell : _removed) {
        _cells[cell] = kEmpty;
        MarkColumn(cell % std::size_t(_width));
    }
    return int32_t(_removed.size());
}

void TurnSimulator::ApplyGravity() {
    _toCheck.clear();
    for (int32_t x = 0; x < _width; ++x) {
        // Without holes of the grid's own, a move leaves none (it takes the top run and stacks on top),
        // so only a column that lost tiles in this pass can have tiles to let fall.
        if (!_loadedHasHoles && !_holedColumns[std::size_t(x)]) continue;
        _holedColumns[std::size_t(x)] = 0;
        int32_t gap = 0;
        for (int32_t y = 0; y < _height; ++y) {
            const std::size_t cell = Index(x, y);
            if (_cells[cell] == kEmpty) {
                ++gap;
            } else if (gap > 0) {
                const std::size_t landing = Index(x, y - gap);
                _cells[landing] = _cells[cell];
                _cells[cell] = kEmpty;
                _toCheck.push_back(landing);
                _changedColumns[std::size_t(x)] = 1;
            }
        }
    }
}

int32_t TurnSimulator::PlayTurn(int32_t source, int32_t dest) {
    for (const int32_t column : {source, dest}) {
        if (column < 0 || column >= _width) {
            throw std::out_of_range("TurnSimulator: column " + std::to_string(column) + " is outside the " +
                                    std::to_string(_width) + " columns loaded");
        }
    }
    Restore();
    if (!Move(source, dest)) return 0;
    int32_t steps = 0;
    int32_t removed = 0;
    while (!_toCheck.empty()) {
        removed += RemoveGroups();
        ApplyGravity();
        steps += 1;
    }
    return steps * removed;
}

}  // namespace Stackrise
