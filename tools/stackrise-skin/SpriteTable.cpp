// Reading and validating the sprite table; see SpriteTable.h.
#include "SpriteTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace StackriseSkin {
namespace {

// Sprite names become entry and file names: keep them to plain lower-case words.
bool IsSpriteName(std::string_view name) {
    // An empty name would otherwise pass the loop and give an entry called ".png".
    if (name.empty()) return false;
    for (const char c : name) {
        // Leaving out dots and slashes keeps name + ".png" a plain file name inside the skin
        // folder.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// Returns 0 for anything unusable, which cannot be mistaken for a side because valid ones start at
// 1. A number written as 140.0 is not an integer to the parser and is refused.
int Side(const nlohmann::json& value) {
    if (!value.is_number_integer()) return 0;
    // The range is tested on the wide type, so 4294967297 is rejected instead of being narrowed to
    // 1.
    const auto side = value.get<long long>();
    return side >= 1 && side <= SpriteTable::MaxSide ? static_cast<int>(side) : 0;
}

}  // namespace

SpriteTable SpriteTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ToolError("cannot read sprite table " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

// origin is used only in messages. The first bad row throws, so a caller never receives a partly
// filled table.
SpriteTable SpriteTable::Parse(std::string_view text, std::string_view origin) {
    const std::string where = "sprite table " + std::string(origin);
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw ToolError(where + ": " + error.what());
    }
    if (!json.is_object() || json.empty()) throw ToolError(where + ": expected an object of sprite names");
    SpriteTable table;
    for (const auto& [name, size] : json.items()) {
        if (!IsSpriteName(name)) throw ToolError(where + ": '" + name + "' is not a sprite name (a-z, 0-9, _)");
        const bool pair = size.is_array() && size.size() == 2;
        // A value that is not a pair becomes 0 by 0 and so meets the same error as a bad side such
        // as [128, 0].
        const SpriteSize parsed{pair ? Side(size[0]) : 0, pair ? Side(size[1]) : 0};
        if (parsed.width == 0 || parsed.height == 0) {
            throw ToolError(where + ": " + name + " needs [width, height] in pixels, 1 to " +
                            std::to_string(MaxSide));
        }
        table._sprites.emplace(name, parsed);
    }
    return table;
}

}  // namespace StackriseSkin
