// The application's folders: the player's writable data folder (settings, caches, analytics) and the
// folder of the running executable (read-only assets and resources live beside it). Also the one
// crash-safe way to replace a file there. Depends on the standard library only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace Platform {

// The player's data folder: $XDG_DATA_HOME/stackrise, else ~/.local/share/stackrise, unless SetRoot
// (the --data-dir option, tests) points elsewhere. The folder is created on demand, never on lookup.
class DataFolder {
public:
    // The folder in use; an empty path given to SetRoot goes back to the default.
    [[nodiscard]] static std::filesystem::path Root();
    static void SetRoot(const std::filesystem::path& root);

    // Root() / fileName, after creating Root() if it does not exist yet.
    // Throws std::filesystem::filesystem_error (with the system's text) when it cannot be created.
    [[nodiscard]] static std::filesystem::path FilePath(const std::filesystem::path& fileName);

    // The default root from the environment, ignoring SetRoot.
    [[nodiscard]] static std::filesystem::path DefaultRoot();

    // Folder of the running executable (/proc/self/exe), or the working folder if that cannot be read.
    [[nodiscard]] static std::filesystem::path ExecutableDirectory();

    // Replaces `path` with `bytes` so that a crash leaves either the old or the new content, never a
    // mix: the bytes go to a temporary file in the same folder, are flushed to disk, then renamed over
    // the target. Throws std::system_error on failure (the target is then untouched).
    static void WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
};

}  // namespace Platform
