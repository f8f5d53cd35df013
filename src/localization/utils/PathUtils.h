// File-system helpers of the library.
#pragma once

#include <filesystem>

namespace Nuvik::Localization::Utils {

class PathUtils {
public:
    // Creates the folder part of `filename`, with every missing parent, when it does not exist.
    static void CreateFolderIfNeeded(const std::filesystem::path& filename);
};

}  // namespace Nuvik::Localization::Utils
