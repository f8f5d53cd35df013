// SkinCheck: compares a rendered skin (a folder of <name>.png files plus _colors.json and
// BackgroundMat.json) or a packed skin (the same entries in a zip package) with the sprite table and
// reports every problem: each missing or extra entry, each picture that cannot be decoded or has the
// wrong pixel size, each JSON asset that cannot be parsed or lacks what the game reads from it.
// Depends on SpriteTable, platform/core/AssetPackage (PNG decoding, package reading), nlohmann-json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "SpriteTable.h"

namespace StackriseSkin {

inline constexpr std::string_view ColorsEntry = "_colors.json";
inline constexpr std::string_view MaterialEntry = "BackgroundMat.json";

// One problem, as a line: "missing tile_3.png", "extra notes.txt",
// "wrong size tile_1.png: 128x128, expected 140x140", "unreadable tile_2.png: <reason>",
// "invalid _colors.json: <what>".
using Findings = std::vector<std::string>;

// The entries of a skin by name and a way to read one (throws std::exception with the reason).
struct SkinEntries {
    std::vector<std::string> names;
    std::function<std::vector<std::uint8_t>(const std::string&)> read;
};

// The findings for a skin's entries, in order: missing entries, extra entries, then the problems of
// each present entry by name. Empty when the skin is complete.
[[nodiscard]] Findings CheckEntries(const SkinEntries& entries, const SpriteTable& table);
// A rendered folder or a package file; throws ToolError when the path is neither or cannot be opened.
[[nodiscard]] Findings CheckSkin(const std::filesystem::path& path, const SpriteTable& table);

// What the game needs of the two JSON assets; each returns one line per problem.
[[nodiscard]] Findings CheckColors(const nlohmann::json& colors);
[[nodiscard]] Findings CheckMaterial(const nlohmann::json& material);

// The entries of a folder (its files and subfolders by name) and of a package (libzip, size-capped).
[[nodiscard]] SkinEntries FolderEntries(const std::filesystem::path& folder);
[[nodiscard]] SkinEntries PackageEntries(const std::filesystem::path& package);

}  // namespace StackriseSkin
