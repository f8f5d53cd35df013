// Temp folder fixture; see TempFolder.h.
#include "platform/core/TempFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace PlatformTests {

// Makes a uniquely named directory, keeps its path for Write and Read to join relative names onto,
// and deletes the whole tree on destruction.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stackrise-test-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern's own buffer, so after this line pattern holds the
    // real path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    _path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& text) const {
    const auto path = _path / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in(_path / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace PlatformTests
