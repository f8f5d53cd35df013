// Reading the authored replay files; see ReplayAsset.h for the format and the checks.
#include "replay/ReplayAsset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/StaticData.h"
#include "board/Tile.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "skins/SkinIcon.h"

namespace Stackrise {
namespace {

using Json = nlohmann::json;

constexpr int32_t kMaxTileType = 4;  // 0-3 the colours, 4 the blank tile of a white line

// Reading stops at the first fault: Fault carries its message (the entry and what is wrong) up to Parse.
struct Fault {
    std::string message;
};

// The message is an ordinary argument, so it is built even when the check passes; building it must
// be valid for good input too.
void Require(bool ok, const std::string& message) {
    if (!ok) throw Fault{message};
}

// The object's members must be exactly these (a misspelt member is caught rather than ignored).
void OnlyMembers(const Json& object, const std::string& what, std::initializer_list<const char*> names) {
    // Comes first because the steps below treat the value as an object.
    Require(object.is_object(), what + " is not an object");
    for (const auto& member : object.items()) {
        const std::string& key = member.key();
        const bool known =
            std::any_of(names.begin(), names.end(), [&](const char* name) { return key == name; });
        Require(known, what + " has an unknown member \"" + key + "\"");
    }
    // The loop above refuses extra members and this one missing ones. Once both pass, the readers
    // can call at() on these names without a missing-key exception, which Parse does not catch.
    for (const char* name : names) Require(object.contains(name), what + " has no \"" + name + "\"");
}

// Reads an integer member from low to high, both included. The bounds must fit int32_t, as the
// result is narrowed to it, and high must not be negative, as it is also compared unsigned.
int32_t WholeNumber(const Json& object, const char* name, const std::string& what, int64_t low,
                    int64_t high) {
    const Json& value = object.at(name);
    const std::string range = " (expected " + std::to_string(low) + " to " + std::to_string(high) + ")";
    // A number written with a fraction or exponent, such as 3.0, is stored as floating point and
    // refused here.
    Require(value.is_number_integer(), what + " has " + name + " " + value.dump() + range);
    // The parser stores non-negative integers as unsigned 64-bit values, and those are compared
    // unsigned first. Otherwise 18446744073709551615 would turn into -1 when read as int64_t and
    // pass for an undo column.
    const bool inRange = value.is_number_unsigned()
                             ? value.get<uint64_t>() <= static_cast<uint64_t>(high)
                             : value.get<int64_t>() >= low && value.get<int64_t>() <= high;
    // The lower bound of an unsigned value is tested only here, after inRange has shown that it
    // fits int64_t.
    Require(inRange && value.get<int64_t>() >= low, what + " has " + name + " " + value.dump() + range);
    return static_cast<int32_t>(value.get<int64_t>());
}

float Seconds(const Json& object, const char* name, const std::string& what) {
    const Json& value = object.at(name);
    const std::string expected =
        " (expected 0 to " + std::to_string(int(ReplayAsset::kMaxSeconds)) + " seconds)";
    // Accepts integers as well as fractions, so both 2 and 2.5 are valid times.
    Require(value.is_number(), what + " has " + name + " " + value.dump() + expected);
    const double seconds = value.get<double>();
    // Compared as a double, before narrowing to float could round a value just over the limit down
    // onto it.
    Require(std::isfinite(seconds) && seconds >= 0.0 && seconds <= ReplayAsset::kMaxSeconds,
            what + " has " + name + " " + value.dump() + expected);
    return static_cast<float>(seconds);
}

// The grid rows, top row first, as `stackrise-sim play` prints them; the board must be one a game can
// reach: every tile stands on another or on the bottom row, none above the playing rows.
std::shared_ptr<const Grid> ReadGrid(const Json& rows) {
    const StaticData& tuning = kDefaultStaticData;
    const int32_t width = tuning.BoardWidth;
    const int32_t height = 2 * tuning.BoardHeight;
    // The size comes from the default tuning, so changing BoardWidth or BoardHeight there makes
    // files written for the old size fail.
    Require(rows.is_array() && rows.size() == static_cast<std::size_t>(height),
            "grid is not a list of " + std::to_string(height) + " rows");
    auto grid = std::make_shared<Grid>(width, height);
    for (int32_t i = 0; i < height; ++i) {
        const Json& row = rows[static_cast<std::size_t>(i)];
        // Turns the file's top-down order into board rows counted from the bottom: with a height
        // of 20, entry 0 is row 19 and entry 19 is row 0.
        const int32_t y = height - 1 - i;
        const std::string what = "grid[" + std::to_string(i) + "] (row " + std::to_string(y) + ")";
        Require(row.is_string(), what + " is not a text");
        // The reference avoids a copy, but get_ref throws the library's own exception on another
        // type, so the string check has to come before it.
        const std::string& cells = row.get_ref<const std::string&>();
        Require(cells.size() == static_cast<std::size_t>(width),
                what + " has " + std::to_string(cells.size()) + " cells (expected " + std::to_string(width) +
                    ")");
        for (int32_t x = 0; x < width; ++x) {
            const char cell = cells[static_cast<std::size_t>(x)];
            if (cell == '.') continue;
            Require(cell >= '0' && cell <= '0' + kMaxTileType,
                    what + " column " + std::to_string(x) + " has '" + std::string(1, cell) +
                        "' (expected '.' or a tile type 0 to " + std::to_string(kMaxTileType) + ")");
            // Tested per tile, not per row: the rows above the playing area must still be listed,
            // filled with dots.
            Require(y < tuning.BoardTotalHeight(),
                    what + " has a tile above the playing rows (the board would start over)");
            grid->SetItem(x, y, MakeTile(cell - '0', x, y));
        }
    }
    // Runs once the grid is complete, because rows arrive top first and a tile's support is read
    // after it. Checking each tile against the cell right below is enough to rule out gaps
    // anywhere in a column. Row 0 rests on the floor, so the loop starts at 1.
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 1; y < height; ++y) {
            Require(!HasTile(grid->Item(x, y)) || HasTile(grid->Item(x, y - 1)),
                    "grid column " + std::to_string(x) + " has a tile over an empty cell at row " +
                        std::to_string(y - 1));
        }
    }
    return grid;
}

// An entry: -1/-1 an undo, 0/0 a pass, anything else a move between two columns.
MoveData ReadMove(const Json& entry, const std::string& what) {
    OnlyMembers(entry, what, {"sourceCol", "destCol", "moveTime"});
    const int32_t lastColumn = kDefaultStaticData.BoardWidth - 1;
    MoveData move;
    move.sourceCol = WholeNumber(entry, "sourceCol", what, MoveData::kUndoColumn, lastColumn);
    move.destCol = WholeNumber(entry, "destCol", what, MoveData::kUndoColumn, lastColumn);
    const bool undo = move.sourceCol == MoveData::kUndoColumn;
    // Both columns are the undo value or neither is: -1/-1 and 2/5 pass, -1/5 and 2/-1 fail.
    Require(undo == (move.destCol == MoveData::kUndoColumn),
            what + " mixes an undo column (-1) with a board column (an undo is -1 and -1)");
    move.moveTime = Seconds(entry, "moveTime", what);
    return move;
}

CommentData ReadComment(const Json& entry, const std::string& what) {
    OnlyMembers(entry, what, {"text", "isLocalized", "duration"});
    const Json& text = entry.at("text");
    // The type test must stand first, since && then keeps get_ref away from a value that is not a
    // string. The length counts bytes, so an accented letter in UTF-8 uses more than one.
    Require(text.is_string() && !text.get_ref<const std::string&>().empty() &&
                text.get_ref<const std::string&>().size() <= ReplayAsset::kMaxTextBytes,
            what + " has a text that is not 1 to " + std::to_string(ReplayAsset::kMaxTextBytes) + " bytes");
    Require(entry.at("isLocalized").is_boolean(), what + " has an isLocalized that is not true or false");
    CommentData comment;
    comment.text = text.get<std::string>();
    comment.isLocalized = entry.at("isLocalized").get<bool>();
    comment.duration = Seconds(entry, "duration", what);
    return comment;
}

// An icon is a plain name (letters, digits, '-', '_'): it picks a picture in the replays folder and
// can never name a path outside it.
std::string ReadIconName(const Json& value) {
    // A value that is not a string leaves the name empty and fails the check below, with the value
    // itself quoted in the message.
    const bool text = value.is_string();
    const std::string name = text ? value.get<std::string>() : std::string();
    const bool plain = text && !name.empty() && name.size() <= ReplayAsset::kMaxIconName &&
                       std::all_of(name.begin(), name.end(), [](unsigned char c) {
                           return std::isalnum(c) != 0 || c == '-' || c == '_';
                       });
    Require(plain, "icon " + value.dump() + " is not a name of 1 to " +
                       std::to_string(ReplayAsset::kMaxIconName) + " letters, digits, '-' or '_'");
    return name;
}

// Reads each entry in file order and hands the reader a label such as "moves[3]", which its
// messages begin with. The limit is checked before any memory is reserved.
template <class Item, class Reader>
std::vector<Item> ReadList(const Json& list, const char* name, std::size_t limit, Reader read) {
    Require(list.is_array(), std::string(name) + " is not a list");
    Require(list.size() <= limit, std::string(name) + " has " + std::to_string(list.size()) +
                                      " entries (at most " + std::to_string(limit) + ")");
    std::vector<Item> items;
    items.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        items.push_back(read(list[i], std::string(name) + "[" + std::to_string(i) + "]"));
    return items;
}

}  // namespace

// Fills the result member by member and stops at the first fault. Only Fault is caught, so each
// reader must check a value's type before using it; a library exception would escape to the
// caller. The icon is returned by name alone, and LoadFolder loads its picture.
ReplayReadResult ReplayAsset::Parse(std::string_view text, const std::string& sourceName) {
    ReplayReadResult result;
    try {
        // Without exceptions, broken text gives a discarded value, which the next check turns into
        // a Fault like the others.
        const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        Require(!json.is_discarded(), "is not valid JSON");
        OnlyMembers(json, "the replay", {"seed", "lineNumber", "grid", "moves", "comments", "icon"});
        ReplayData& replay = result.replay;
        replay.name = sourceName;
        replay.seed = WholeNumber(json, "seed", "the replay", std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
        // A board that has had its first fill: the preview rows and the first playing row are pushed in.
        replay.lineNumber = WholeNumber(json, "lineNumber", "the replay",
                                        kDefaultStaticData.BoardPreviewRows + 1, kMaxLineNumber);
        replay.grid = ReadGrid(json.at("grid"));
        replay.moves = ReadList<MoveData>(json.at("moves"), "moves", kMaxMoves, ReadMove);
        replay.comments = ReadList<CommentData>(json.at("comments"), "comments", kMaxComments, ReadComment);
        result.iconName = ReadIconName(json.at("icon"));
    } catch (const Fault& fault) {
        // A fresh result is returned, so nothing of a half-read replay reaches the caller.
        return {{}, {}, sourceName + ": " + fault.message};
    }
    return result;
}

ReplayReadResult ReplayAsset::ReadFile(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::error_code error;
    // The error_code form reports a missing path or a directory instead of throwing.
    const auto size = std::filesystem::file_size(path, error);
    if (error) return {{}, {}, name + ": cannot be read (" + error.message() + ")"};
    // Checked before the file is opened, so an oversized file is never read into memory.
    if (size > kMaxFileBytes)
        return {{},
                {},
                name + ": " + std::to_string(size) + " bytes is more than the limit of " +
                    std::to_string(kMaxFileBytes)};
    // Binary mode keeps the bytes as they are, without line-end translation on Windows.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, {}, name + ": cannot be read"};
    std::ostringstream text;
    // An empty file leaves the text empty, and Parse then reports it as invalid JSON.
    text << file.rdbuf();
    return Parse(text.str(), name);
}

std::vector<ReplayData> ReplayAsset::LoadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A folder that cannot be opened sets error and yields the end iterator, so the loop body does
    // not run. Stepping with increment(error) keeps later failures from throwing as well.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // Case matters in this comparison: "a.JSON" is skipped.
        if (it->path().extension() == ".json") files.push_back(it->path());
    }
    if (error)
        Platform::Log::Warning("REPLAY: the replays folder '" + folder.string() + "' cannot be listed (" +
                               error.message() + ") -> no replays");
    // Directory order is unspecified, so sorting gives the same replay order on each run. Names
    // compare as text: "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    std::vector<ReplayData> replays;
    for (const auto& path : files) {
        ReplayReadResult read = ReadFile(path);
        if (!read.Ok()) {
            Platform::Log::Error("REPLAY: " + read.error + " -> replay left out");
            // One bad file costs only its own replay; the rest still load.
            continue;
        }
        // Done before the move below, which leaves read.replay emptied.
        read.replay.icon = SkinIcon::Load(folder, read.iconName);
        replays.push_back(std::move(read.replay));
    }
    return replays;
}

std::filesystem::path ReplayAsset::DefaultFolder() {
    return Platform::Resources::Root() / kFolderName;
}

}  // namespace Stackrise
