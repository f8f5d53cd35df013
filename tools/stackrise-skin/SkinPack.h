// SkinPack: writes a rendered skin folder into its package (a zip of the folder's .png and .json files,
// flat, sorted by name, with a fixed time stamp so equal folders give equal files) and lists a package.
// The package is written beside OUT under a temporary name and renamed over OUT at the end, so a
// failed pack never leaves a half-written package where the game looks for one.
// Depends on libzip, SpriteTable.h (ToolError).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SpriteTable.h"

namespace StackriseSkin {

struct PackageEntry {
    std::string name;
    std::uint64_t size = 0;  // bytes once extracted
};

// Returns the names packed. Throws ToolError when DIR is not a folder or holds no PNG or JSON, when OUT
// exists and is not a regular file, or when writing fails (OUT is then untouched).
std::vector<std::string> Pack(const std::filesystem::path& folder, const std::filesystem::path& out);

// The entries of a package in stored order. Throws ToolError when it cannot be opened.
[[nodiscard]] std::vector<PackageEntry> List(const std::filesystem::path& package);

}  // namespace StackriseSkin
