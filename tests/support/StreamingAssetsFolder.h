// StreamingAssetsFolder: a test's own folder of skin packages, made the streaming-assets root for the
// object's lifetime and set back to none after, so no test reads the build's packages and none leaks its
// folder into the next test. Header-only; the test links the platform's asset packages.
#pragma once

#include <filesystem>
#include <utility>

#include "platform/core/AssetPackage.h"

namespace TestSupport {

class StreamingAssetsFolder {
public:
    // Creates the folder (and its parents) and makes it the root.
    explicit StreamingAssetsFolder(std::filesystem::path folder) : _path(std::move(folder)) {
        std::filesystem::create_directories(_path);
        Platform::AssetPackage::SetStreamingAssetsRoot(_path);
    }
    ~StreamingAssetsFolder() { Platform::AssetPackage::SetStreamingAssetsRoot({}); }
    StreamingAssetsFolder(const StreamingAssetsFolder&) = delete;
    StreamingAssetsFolder& operator=(const StreamingAssetsFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    // A file in the folder, such as a package's: assets / "classic".
    friend std::filesystem::path operator/(const StreamingAssetsFolder& folder, const std::filesystem::path& name) {
        return folder._path / name;
    }

private:
    std::filesystem::path _path;
};

}  // namespace TestSupport
