// A fresh empty folder under the system temp folder for one test, removed with everything in it when
// the fixture goes away. Shared by the service tests.
#pragma once

#include <filesystem>
#include <string>

namespace PlatformTests {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return _path / name; }

    // Writes a text file (creating parent folders) and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;
    // Whole file as text; empty when it does not exist.
    [[nodiscard]] std::string Read(const std::string& name) const;

private:
    std::filesystem::path _path;
};

}  // namespace PlatformTests
