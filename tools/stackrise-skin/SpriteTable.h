// SpriteTable: the names and pixel sizes of every sprite a skin package holds, read from the JSON table
// content/skins/sprites.json ({"tile_1": [140, 140], ...}: name to [width, height] at the 1080 x 1920
// reference canvas). The skin tool checks rendered skins against it; the game's tests read it too.
// Depends on nlohmann-json.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace StackriseSkin {

// A failure the tool reports as one message and exit code 1 (an unreadable table, a failed pack).
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SpriteSize {
    int width = 0;
    int height = 0;
    bool operator==(const SpriteSize&) const = default;
};

// The table of sprites, by name.
class SpriteTable {
public:
    static constexpr int MaxSide = 8192;  // pixels; the asset reader refuses larger pictures

    // Throws ToolError naming `file` when it cannot be read or is not a valid table.
    [[nodiscard]] static SpriteTable Load(const std::filesystem::path& file);
    // `origin` names the text in error messages.
    [[nodiscard]] static SpriteTable Parse(std::string_view text, std::string_view origin);

    [[nodiscard]] const std::map<std::string, SpriteSize, std::less<>>& Sprites() const { return _sprites; }

private:
    std::map<std::string, SpriteSize, std::less<>> _sprites;
};

}  // namespace StackriseSkin
