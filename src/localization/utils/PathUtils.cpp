// File-system helpers.
#include "localization/utils/PathUtils.h"

namespace Nuvik::Localization::Utils {

// Takes the parent of the given file path and creates it only when it is non-empty and missing.
void PathUtils::CreateFolderIfNeeded(const std::filesystem::path& filename) {
    const std::filesystem::path folder = filename.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder)) std::filesystem::create_directories(folder);
}

}  // namespace Nuvik::Localization::Utils
