// Built-in resources found by name: bytes registered in memory (tests, embedded content) or the file
// <root>/<name>.bytes, where the root is SetRoot's folder, else $STACKRISE_RESOURCES, else
// <executable folder>/../resources (the build writes build/resources/, e.g. localization.bytes).
// Standard library and the engine log only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Process-wide lookup of built-in resources; thread-safe (an asynchronous load may read on a worker).
class Resources {
public:
    // The resource's bytes; nullopt when it exists neither in memory nor on disk, or when the name is
    // not a plain relative name (empty, absolute, with "..", a backslash or a NUL), which is logged.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);

    // The file LoadBytes would read the resource from; nullopt when the name is registered in memory
    // (LoadBytes prefers that), is not a plain relative name, or has no file. A reader that needs only
    // part of a large resource can map or read that part instead of every byte.
    [[nodiscard]] static std::optional<std::filesystem::path> FilePath(std::string_view name);
    // The name of the file LoadBytes would read, as a plain string and not checked, for a reader that
    // opens it at start-up and tells a missing file by its own open: no path object is built
    // (std::filesystem splits every path into parts) and no stat made. nullopt in the same cases as
    // FilePath but a missing file.
    [[nodiscard]] static std::optional<std::string> FileName(std::string_view name);

    // An in-memory resource, found before any file of the same name.
    static void Register(std::string name, std::vector<std::uint8_t> bytes);
    static void Unregister(std::string_view name);
    static void ClearRegistered();

    [[nodiscard]] static std::filesystem::path Root();
    // An empty path goes back to the environment variable or the default.
    static void SetRoot(const std::filesystem::path& root);

    static constexpr const char* RootVariable = "STACKRISE_RESOURCES";
    static constexpr const char* FileExtension = ".bytes";
};

}  // namespace Platform
